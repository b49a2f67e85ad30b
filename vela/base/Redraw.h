// Whether anything drawn has changed since the director last drew. Everything that changes what
// a node draws (a property, a child added or removed, a label's text, a sprite's frame) marks
// it; the director draws a frame only when it is marked, so a still screen costs nothing.
#pragma once

namespace vela {

namespace redraw {
inline bool pending = true;
}

inline void markRedraw() {
    redraw::pending = true;
}

}  // namespace vela
