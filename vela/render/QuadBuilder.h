// Emits one quad of a node into the draw list: a rectangle in node space, mapped through the
// node's world transform and the director's design-to-frame transform.
#pragma once

#include "vela/2d/Node.h"
#include "vela/render/DrawList.h"

namespace vela {

struct QuadUV {
    // Texture coordinates of the rectangle's corners: bottom-left, bottom-right, top-right, top-left.
    float u[4];
    float v[4];
};

inline void emitQuad(VisitContext& context, const Affine& world, const Rect& rect, const Texture2D* texture,
                     const QuadUV& uv, const Color4B& color) {
    if (!context.list) return;
    const Affine m = context.toFrame * world;
    const Vec2 local[4] = {{rect.getMinX(), rect.getMinY()},
                           {rect.getMaxX(), rect.getMinY()},
                           {rect.getMaxX(), rect.getMaxY()},
                           {rect.getMinX(), rect.getMaxY()}};
    Quad q;
    q.texture = texture;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(local[i]);
        q.corners[i] = QuadVertex{p.x, p.y, uv.u[i], uv.v[i], color};
    }
    context.list->add(q);
}

inline void emitSolid(VisitContext& context, const Affine& world, const Rect& rect, const Color4B& color) {
    emitQuad(context, world, rect, nullptr, QuadUV{{0, 1, 1, 0}, {1, 1, 0, 0}}, color);
}

}  // namespace vela
