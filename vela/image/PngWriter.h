// Writes RGBA8 images as PNG files: screenshots and image tests. No GL involved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vela {

// Encodes width x height RGBA8 pixels, top row first. Empty on bad input.
std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height);

// Writes the PNG through a temporary file renamed into place, so a reader never sees half
// a file. False, with a reason naming the path, when the image or the file cannot be made.
bool writePng(const std::string& path, const uint8_t* rgba, int width, int height,
              std::string& error);

}  // namespace vela
