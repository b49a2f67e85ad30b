// Glyphs of one TrueType font at one pixel size, baked once into a texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vela {

class Texture2D;

class FontAtlas {
  public:
    struct Glyph {
        // Atlas rectangle in pixels and the quad relative to the pen on the baseline (pixels, y down).
        uint16_t x0, y0, x1, y1;
        float xoff, yoff, xoff2, yoff2;
        float advance;
    };

    // Shared per (full font path, pixel size); null (after one log line per font) when the font
    // is missing or cannot be read.
    static std::shared_ptr<FontAtlas> get(const std::string& fontFile, int pixelSize);
    static void clearCache();
    ~FontAtlas();

    // The glyph for a code point; '?' stands in for what the atlas does not hold.
    const Glyph& glyph(uint32_t codePoint) const;
    Texture2D* getTexture() const { return _texture; }
    float getAscent() const { return _ascent; }    // pixels above the baseline
    float getDescent() const { return _descent; }  // pixels below it (positive)
    float getLineHeight() const { return _lineHeight; }
    int getPixelSize() const { return _pixelSize; }

    // The code points baked: printable ASCII and Latin-1.
    static constexpr uint32_t FIRST_RANGE_START = 32, FIRST_RANGE_COUNT = 95;
    static constexpr uint32_t SECOND_RANGE_START = 160, SECOND_RANGE_COUNT = 96;

  private:
    FontAtlas() = default;
    bool bake(const std::vector<uint8_t>& font, int pixelSize, const std::string& name);

    Texture2D* _texture = nullptr;
    std::vector<Glyph> _glyphs;  // first range then second range
    float _ascent = 0, _descent = 0, _lineHeight = 0;
    int _pixelSize = 0;
};

}  // namespace vela
