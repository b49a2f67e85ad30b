// Emits one quad of a node into the draw list: a rectangle in node space, mapped through the
// node's world transform and the director's design-to-frame transform.
#pragma once

#include "vela/2d/Node.h"
#include "vela/render/DrawList.h"
#include "vela/render/EdgeFeather.h"

namespace vela {

struct QuadUV {
    // Texture coordinates of the rectangle's corners: bottom-left, bottom-right, top-right, top-left.
    float u[4];
    float v[4];
};

inline void emitQuad(VisitContext& context, const Affine& world, const Rect& rect, const Texture2D* texture,
                     const QuadUV& uv, const Color4B& color, const SpriteOutline& outline = SpriteOutline()) {
    if (!context.list) return;
    const Affine m = context.toFrame * world;
    const Vec2 local[4] = {{rect.getMinX(), rect.getMinY()},
                           {rect.getMaxX(), rect.getMinY()},
                           {rect.getMaxX(), rect.getMaxY()},
                           {rect.getMinX(), rect.getMaxY()}};
    Quad q;
    q.texture = texture;
    q.outline = outline;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(local[i]);
        q.corners[i] = QuadVertex{p.x, p.y, uv.u[i], uv.v[i], color};
    }
    context.list->add(q);
}

// Solid rectangles that end up slanted on the screen get smooth edges (EdgeFeather.h).
inline void emitSolid(VisitContext& context, const Affine& world, const Rect& rect, const Color4B& color) {
    if (!context.list) return;
    const Affine m = context.toFrame * world;
    const Vec2 corners[4] = {
        m.apply(Vec2(rect.getMinX(), rect.getMinY())), m.apply(Vec2(rect.getMaxX(), rect.getMinY())),
        m.apply(Vec2(rect.getMaxX(), rect.getMaxY())), m.apply(Vec2(rect.getMinX(), rect.getMaxY()))};
    addSolidQuad(*context.list, corners, color);
}

}  // namespace vela
