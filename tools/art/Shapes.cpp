#include <stdexcept>
#include <string>

#include "tools/art/Frames.h"

namespace art {

// One symbol a colour, told apart by its outline alone: a point, corners, arms. Each keeps to
// the tip of a block's top face, clear of the dots, and stays solid enough to read when a small
// board draws the 1x artwork at half size.
Canvas drawShape(float f, int colour) {
    Canvas c(kShapeSize, kShapeSize, f);
    const float m = kShapeSize / 2;
    switch (colour) {
        case 0:  // triangle, point up
            c.fill(roundPolygon({{m, m - 5.6f}, {m + 5.6f, m + 4.4f}, {m - 5.6f, m + 4.4f}}, 0.8f), grey(1));
            break;
        case 1:  // square
            c.fill(roundRect(m - 4.5f, m - 4.5f, m + 4.5f, m + 4.5f, 0.8f), grey(1));
            break;
        case 2:  // plus
            c.fill(unite(roundRect(m - 5.6f, m - 1.9f, m + 5.6f, m + 1.9f, 0.6f),
                         roundRect(m - 1.9f, m - 5.6f, m + 1.9f, m + 5.6f, 0.6f)),
                   grey(1));
            break;
        default:
            throw std::invalid_argument("no shape for colour " + std::to_string(colour));
    }
    return c;
}

}  // namespace art
