// Smooth edges for solid quads that do not lie along the pixel grid (skewed or rotated colour
// layers such as the lane strips), made in the draw list itself so that every host draws the same
// pixels whatever multisampling its GL context has: each edge gets a one-pixel ramp from its
// colour inside to transparent outside, centred on the edge. The quad goes into the list half a
// pixel larger on every side and marked feathered; the renderer works out the ramps from there.
#pragma once

#include "vela/math/Types.h"
#include "vela/render/DrawList.h"

namespace vela {

// Whether every edge of the quad (corners in order, frame pixels) is horizontal or vertical.
bool isAxisAligned(const Vec2 corners[4]);

// Adds the solid quad with corners in order (frame pixels): as one quad when it is axis-aligned,
// too thin or too sharp to feather, otherwise as its feathered outer quad.
void addSolidQuad(DrawList& list, const Vec2 corners[4], const Color4B& color);

}  // namespace vela
