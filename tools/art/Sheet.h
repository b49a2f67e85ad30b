// Packs frames into one texture and writes the property list that names them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/Frames.h"

namespace art {

struct Placement {
    std::string name;
    int x, y, w, h;
};

struct PackedSheet {
    int width = 0, height = 0;  // powers of two
    std::vector<Placement> placements;
    std::vector<uint8_t> rgba;  // straight alpha
};

// Shelf packing with a transparent gutter between frames, in the smallest power-of-two
// texture that holds them all.
PackedSheet pack(const std::vector<Frame>& frames);

// XML property list, frames sorted by name, format 2.
std::string plistText(const PackedSheet& sheet, const std::string& textureFileName);

}  // namespace art
