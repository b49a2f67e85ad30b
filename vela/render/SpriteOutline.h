// The part of a sprite frame that can leave ink: a convex polygon of at most eight corners inside
// the frame's rectangle, found once from the texture's alpha while the pixels are still at hand.
// Drawing that polygon instead of the whole rectangle spares the rasteriser the transparent
// margins and corners (a block's top corners, most of a dot sheet) and changes no pixel: every
// pixel it leaves out would have sampled only fully transparent texels, which premultiplied
// blending turns into no change.
#pragma once

#include <cstdint>

#include "vela/math/Types.h"

namespace vela {

class Texture2D;

struct SpriteOutline {
    static constexpr int kMaxPoints = 8;
    // Counter-clockwise in the frame's unit square: s from its left edge to its right, t from its
    // bottom edge to its top, as the frame is shown. 0 points: draw the whole rectangle.
    uint8_t count = 0;
    float s[kMaxPoints] = {};
    float t[kMaxPoints] = {};

    bool empty() const { return count == 0; }
    // The same outline for the frame shown mirrored (still counter-clockwise).
    SpriteOutline flipped(bool flipX, bool flipY) const;
    // Its share of the unit square, 1 when empty.
    float area() const;
};

// The outline of `rect` (texture pixels, top-left origin, as the sheet gives it) of an unrotated
// frame, from the texture's CPU pixels. Empty when the pixels are gone, the frame is small, or
// trimming would save little: the frame then draws as its rectangle.
SpriteOutline findSpriteOutline(const Texture2D& texture, const Rect& rect);

}  // namespace vela
