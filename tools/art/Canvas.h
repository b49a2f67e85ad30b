// A small anti-aliased vector painter. Shapes are signed distance functions in points
// (negative inside); a pixel's coverage is its distance to the edge, clamped to one pixel,
// which gives smooth edges at every scale without supersampling.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace art {

struct P {
    float x = 0, y = 0;
};
inline P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
inline P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
inline P operator*(P a, float s) {
    return {a.x * s, a.y * s};
}

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};
inline Rgba grey(float v, float a = 1) {
    return {v, v, v, a};
}
Rgba rgb8(int r, int g, int b, float a = 1);

struct Box {
    float x0, y0, x1, y1;
};

// A distance function with the box outside which it is certainly positive.
struct Shape {
    std::function<float(P)> d;
    Box box;
};

Shape polygon(std::vector<P> points);
Shape circle(P c, float r);
Shape ellipse(P c, float rx, float ry);
// Rectangle with rounded corners of radius r.
Shape roundRect(float x0, float y0, float x1, float y1, float r);
// Convex polygon with its corners rounded by r, keeping its outline where it was.
Shape roundPolygon(const std::vector<P>& convexPoints, float r);
// A band of width w centred on the shape's outline.
Shape stroke(const Shape& s, float w);
Shape unite(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);

class Canvas {
  public:
    // w x h points at f pixels per point; origin top-left, y down.
    Canvas(float wPoints, float hPoints, float f);
    Canvas(int wPixels, int hPixels, float f, bool /*pixels*/);

    int width() const { return _w; }
    int height() const { return _h; }
    float factor() const { return _f; }

    void fill(const Shape& s, Rgba c);
    // Colour chosen per point, e.g. a gradient.
    void fill(const Shape& s, const std::function<Rgba(P)>& paint);
    // Paints a coverage mask (one byte per pixel) placed with its top-left at pixel (x, y).
    void mask(const std::vector<uint8_t>& coverage, int mw, int mh, int x, int y, Rgba c);
    // Draws src scaled by s (in pixels), centred at pixel (cx, cy), each pixel multiplied by tint.
    void blit(const Canvas& src, float cx, float cy, float s, Rgba tint, bool flipX = false,
              bool flipY = false);

    // Straight-alpha RGBA8, top row first.
    std::vector<uint8_t> rgba8() const;
    const float* pixels() const { return _px.data(); }

  private:
    void blend(int i, Rgba c, float cover);
    int _w, _h;
    float _f;
    std::vector<float> _px;  // premultiplied
};

}  // namespace art
