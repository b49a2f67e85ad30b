// What visiting the scene graph produces: a list of quads in draw order.
// Positions are framebuffer pixels, origin bottom-left (the director maps design
// points to pixels). Colours are straight alpha; the renderer premultiplies.
#pragma once

#include <cstdint>
#include <vector>

#include "vela/math/Types.h"
#include "vela/render/Damage.h"
#include "vela/render/SpriteOutline.h"

namespace vela {

class Texture2D;

struct QuadVertex {
    float x, y;  // framebuffer pixels, origin bottom-left
    float u, v;  // texture coordinates 0..1, v = 0 at the top row of the image
    Color4B color;
};

struct Quad {
    QuadVertex corners[4];     // bottom-left, bottom-right, top-right, top-left
    const Texture2D* texture;  // null: a solid colour quad
    // The part of the quad that is drawn, in its unit square (bottom-left 0,0, top-right 1,1);
    // empty: all of it. The quad is a parallelogram, so positions and texture coordinates
    // follow from the corners.
    SpriteOutline outline;
    // A solid quad whose edges each fade out over one pixel: from the colour half a pixel inside
    // the corners given to transparent at them (EdgeFeather.h).
    bool feathered = false;
};

class DrawList {
  public:
    void clear() { _quads.clear(); }
    void add(const Quad& quad) { _quads.push_back(quad); }
    const std::vector<Quad>& quads() const { return _quads; }
    void reserve(size_t n) { _quads.reserve(n); }

    Color4B clearColor{0, 0, 0, 255};
    int frameWidth = 0;  // framebuffer size in pixels
    int frameHeight = 0;
    // The director numbers the lists it builds; `damage` is where this one differs from the list
    // numbered one less. A renderer whose buffer holds that list's frame may redraw only there.
    uint64_t serial = 0;
    Damage damage;

  private:
    std::vector<Quad> _quads;
};

// Implemented by the GL ES 2.0 renderer (vela_gl) and by anything a host wants to draw with.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void render(const DrawList& list) = 0;
    virtual int lastDrawCalls() const = 0;
    // Takes a texture to the GPU ahead of its first frame, so that its CPU copy goes now rather
    // than piling up beside the others until a scene shows them. The GL context must be current.
    virtual void prepare(const Texture2D& texture) { (void)texture; }
};

}  // namespace vela
