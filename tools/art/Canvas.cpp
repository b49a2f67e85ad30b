/*
 * Builds shapes as distance functions with bounding boxes and paints them into a float pixel
 * buffer. The builders capture copies of their inputs, so a shape can outlive the shapes or points
 * it was made from. Filling samples the distance only near the box, so a box that is too small
 * cuts the shape off. Colours are stored premultiplied and each drawing call goes over what is
 * already there, so the order of calls decides what shows. The alpha is divided out again only on
 * export to bytes.
 */
#include "tools/art/Canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

float dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
float len(P a) {
    return std::sqrt(dot(a, a));
}
float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Needs at least one point, since the box starts from the first.
Box boxOf(const std::vector<P>& pts) {
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const P& p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

Box grow(Box b, float m) {
    return {b.x0 - m, b.y0 - m, b.x1 + m, b.y1 + m};
}

// Shoelace sum, with j trailing i from the last point so that the outline closes. The square
// (0,0), (1,0), (1,1), (0,1) gives +1, and the reverse order gives -1.
float signedArea(const std::vector<P>& pts) {
    float a = 0;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        a += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
    return a / 2;
}

}  // namespace

Rgba rgb8(int r, int g, int b, float a) {
    return {r / 255.f, g / 255.f, b / 255.f, a};
}

Shape polygon(std::vector<P> pts) {
    // Must be taken before the capture below moves the points away.
    Box box = boxOf(pts);
    return {[pts = std::move(pts)](P p) {
                float d = dot(p - pts[0], p - pts[0]);
                float s = 1;
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const P e = pts[j] - pts[i];
                    const P w = p - pts[i];
                    // Vector from the nearest point of the edge to p. The clamp keeps that point
                    // on the segment, so beyond an end the distance is to the corner.
                    const P b = w - e * clamp01(dot(w, e) / dot(e, e));
                    d = std::min(d, dot(b, b));
                    // Flips the sign for each edge that crosses p's height on one side of p; an
                    // odd number of flips means inside. One end is tested with >= and the other
                    // with <, so a corner exactly at p's height isn't counted twice.
                    const bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            box};
}

Shape circle(P c, float r) {
    return {[c, r](P p) { return len(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

// An approximation that is zero on the outline, but not the true distance elsewhere unless rx
// equals ry. With both equal to r, k0 / k1 is r and the result becomes |q| - r.
Shape ellipse(P c, float rx, float ry) {
    return {[c, rx, ry](P p) {
                const P q = p - c;
                const float k0 = len({q.x / rx, q.y / ry});
                const float k1 = len({q.x / (rx * rx), q.y / (ry * ry)});
                // At the centre both lengths are zero and the division would be 0 / 0; the nearest
                // edge is the smaller radius away.
                if (k1 <= 0) return -std::min(rx, ry);
                return k0 * (k0 - 1) / k1;
            },
            {c.x - rx, c.y - ry, c.x + rx, c.y + ry}};
}

// Measures to a rectangle shrunk by r, then takes r off. For 0..20 by 0..10 with r = 2, half is
// (8, 3); the point (20, 5) gives q = (2, -3) and 2 + 0 - 2 = 0, on the edge. r must not exceed
// half the shorter side.
Shape roundRect(float x0, float y0, float x1, float y1, float r) {
    const P c{(x0 + x1) / 2, (y0 + y1) / 2};
    const P half{(x1 - x0) / 2 - r, (y1 - y0) / 2 - r};
    return {[c, half, r](P p) {
                const P q{std::fabs(p.x - c.x) - half.x, std::fabs(p.y - c.y) - half.y};
                const P out{std::max(q.x, 0.f), std::max(q.y, 0.f)};
                return len(out) + std::min(std::max(q.x, q.y), 0.f) - r;
            },
            {x0, y0, x1, y1}};
}

Shape roundPolygon(const std::vector<P>& pts, float r) {
    // Move every edge inwards by r, round the smaller polygon back out by r.
    const float orient = signedArea(pts) > 0 ? 1.f : -1.f;
    const size_t n = pts.size();
    std::vector<P> inset(n);
    for (size_t i = 0; i < n; ++i) {
        const P a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
        const P e1 = b - a, e2 = c - b;
        // Inward normals (y down: a positive area runs clockwise on screen).
        P n1{-e1.y * orient, e1.x * orient}, n2{-e2.y * orient, e2.x * orient};
        n1 = n1 * (1 / len(n1));
        n2 = n2 * (1 / len(n2));
        const P p1 = a + n1 * r, p2 = b + n2 * r;
        // Intersect p1 + t e1 with p2 + u e2.
        const float den = e1.x * e2.y - e1.y * e2.x;
        // den is zero when neighbouring edges are parallel, so no corner may lie on a straight
        // line between its neighbours. For the square 0..10 with r = 2, the corner (0,0) has p1 =
        // (2,10), e1 = (0,-10) and t = 0.8, which gives (2,2).
        const float t = ((p2.x - p1.x) * e2.y - (p2.y - p1.y) * e2.x) / den;
        inset[i] = p1 + e1 * t;
    }
    Shape s = polygon(inset);
    // The sides return to where they were and the corners stay within them, so the original points
    // still give a valid box.
    return {[d = s.d, r](P p) { return d(p) - r; }, boxOf(pts)};
}

Shape stroke(const Shape& s, float w) {
    return {[d = s.d, w](P p) { return std::fabs(d(p)) - w / 2; }, grow(s.box, w / 2)};
}

// The smaller distance is negative wherever either shape is. Inside an overlap it may understate
// the depth, but the sign stays right.
Shape unite(const Shape& a, const Shape& b) {
    return {[da = a.d, db = b.d](P p) { return std::min(da(p), db(p)); },
            {std::min(a.box.x0, b.box.x0), std::min(a.box.y0, b.box.y0), std::max(a.box.x1, b.box.x1),
             std::max(a.box.y1, b.box.y1)}};
}

// Negating b's distance turns it inside out. Cutting away never adds area, so a's box is enough.
Shape subtract(const Shape& a, const Shape& b) {
    return {[da = a.d, db = b.d](P p) { return std::max(da(p), -db(p)); }, a.box};
}

// Boxes that lie well apart give x0 > x1, and then the loops in fill don't run.
Shape intersect(const Shape& a, const Shape& b) {
    return {[da = a.d, db = b.d](P p) { return std::max(da(p), db(p)); },
            {std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0), std::min(a.box.x1, b.box.x1),
             std::min(a.box.y1, b.box.y1)}};
}

Canvas::Canvas(float wPoints, float hPoints, float f)
    : _w(static_cast<int>(std::lround(wPoints * f))),
      _h(static_cast<int>(std::lround(hPoints * f))),
      _f(f),
      _px(static_cast<size_t>(_w) * _h * 4, 0.f) {}

// The bool is never read; it only tells this overload from the one that takes points.
Canvas::Canvas(int wPixels, int hPixels, float f, bool)
    : _w(wPixels), _h(hPixels), _f(f), _px(static_cast<size_t>(_w) * _h * 4, 0.f) {}

// Source-over on premultiplied colour: white at half cover on an empty pixel stores 0.5 in all
// four channels. The index isn't checked, so callers clip to the canvas first.
void Canvas::blend(int i, Rgba c, float cover) {
    const float a = c.a * cover;
    if (a <= 0) return;
    float* d = &_px[static_cast<size_t>(i) * 4];
    const float keep = 1 - a;
    d[0] = c.r * a + d[0] * keep;
    d[1] = c.g * a + d[1] * keep;
    d[2] = c.b * a + d[2] * keep;
    d[3] = a + d[3] * keep;
}

void Canvas::fill(const Shape& s, Rgba c) {
    fill(s, [c](P) { return c; });
}

void Canvas::fill(const Shape& s, const std::function<Rgba(P)>& paint) {
    // One pixel of margin around the box for the anti-aliased rim.
    const int x0 = std::max(0, static_cast<int>(std::floor(s.box.x0 * _f)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(s.box.y0 * _f)) - 1);
    const int x1 = std::min(_w, static_cast<int>(std::ceil(s.box.x1 * _f)) + 1);
    const int y1 = std::min(_h, static_cast<int>(std::ceil(s.box.y1 * _f)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const P p{(x + 0.5f) / _f, (y + 0.5f) / _f};
            // The distance is in points, so _f turns it into pixels. A centre on the edge gets
            // 0.5, and one a quarter pixel inside gets 0.75.
            const float cover = clamp01(0.5f - s.d(p) * _f);
            if (cover > 0) blend(y * _w + x, paint(p), cover);
        }
    }
}

// Expects mw * mh bytes, row by row. Parts that fall off the canvas are skipped, so x and y may be
// negative.
void Canvas::mask(const std::vector<uint8_t>& cov, int mw, int mh, int x, int y, Rgba c) {
    for (int j = 0; j < mh; ++j) {
        if (y + j < 0 || y + j >= _h) continue;
        for (int i = 0; i < mw; ++i) {
            if (x + i < 0 || x + i >= _w) continue;
            const uint8_t m = cov[static_cast<size_t>(j) * mw + i];
            if (m) blend((y + j) * _w + x + i, c, m / 255.f);
        }
    }
}

// Walks the target's pixels and looks each one up in src, so enlarging leaves no holes. s must be
// above zero, and src must be another canvas because it is read while this one is written.
void Canvas::blit(const Canvas& src, float cx, float cy, float s, Rgba tint, bool flipX, bool flipY) {
    const float hw = src._w * s / 2, hh = src._h * s / 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - hw)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - hh)));
    const int x1 = std::min(_w, static_cast<int>(std::ceil(cx + hw)));
    const int y1 = std::min(_h, static_cast<int>(std::ceil(cy + hh)));
    // Pixels beyond src count as transparent, so the picture's border fades out smoothly.
    auto at = [&src](int x, int y, int k) {
        if (x < 0 || y < 0 || x >= src._w || y >= src._h) return 0.f;
        return src._px[(static_cast<size_t>(y) * src._w + x) * 4 + k];
    };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Maps pixel centre to pixel centre. With src 4 wide, s = 2 and cx = 10, x = 6 gives
            // -0.25, so column 0 gets a weight of 0.75 and the transparent outside 0.25.
            float sx = (x + 0.5f - cx) / s + src._w / 2.f - 0.5f;
            float sy = (y + 0.5f - cy) / s + src._h / 2.f - 0.5f;
            if (flipX) sx = src._w - 1 - sx;
            if (flipY) sy = src._h - 1 - sy;
            const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            const float fx = sx - ix, fy = sy - iy;
            float v[4];
            for (int k = 0; k < 4; ++k) {
                v[k] = (at(ix, iy, k) * (1 - fx) + at(ix + 1, iy, k) * fx) * (1 - fy) +
                       (at(ix, iy + 1, k) * (1 - fx) + at(ix + 1, iy + 1, k) * fx) * fy;
            }
            const float a = v[3] * tint.a;
            if (a <= 0) continue;
            float* d = &_px[(static_cast<size_t>(y) * _w + x) * 4];
            const float keep = 1 - a;
            // v is already premultiplied, so only the tint's alpha is applied here, not a.
            d[0] = v[0] * tint.r * tint.a + d[0] * keep;
            d[1] = v[1] * tint.g * tint.a + d[1] * keep;
            d[2] = v[2] * tint.b * tint.a + d[2] * keep;
            d[3] = a + d[3] * keep;
        }
    }
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(_px.size());
    for (size_t i = 0; i < _px.size(); i += 4) {
        const float a = _px[i + 3];
        for (int k = 0; k < 3; ++k) {
            // Undoes the premultiplication; an empty pixel has no colour to recover and would
            // divide by zero.
            const float v = a > 0 ? _px[i + k] / a : 0;
            out[i + k] = static_cast<uint8_t>(std::lround(clamp01(v) * 255));
        }
        out[i + 3] = static_cast<uint8_t>(std::lround(clamp01(a) * 255));
    }
    return out;
}

}  // namespace art
