// The game's TrueType font, rasterised by stb_truetype for the number frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/art/Canvas.h"

namespace art {

class Font {
  public:
    // False with a reason when the file is missing or not a font.
    bool load(const std::string& path, std::string& error);

    // Draws text so that its ink is centred on (cx, cy) in points, the tallest glyph
    // inkHeight points high. Returns false when a glyph is missing from the font.
    bool drawCentred(Canvas& canvas, const std::string& text, P centre, float inkHeight, Rgba c) const;

    Font();
    ~Font();

  private:
    struct Impl;
    std::vector<unsigned char> _data;
    std::unique_ptr<Impl> _impl;
};

}  // namespace art
