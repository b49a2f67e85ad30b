/*
 * Turns a string into glyph coverage and lays it on a Canvas. Loading reads the whole font file
 * into memory and indexes it with stb_truetype, which goes on reading those bytes, so they must
 * stay unchanged as long as the index is in use. Drawing then finds a scale from the glyph boxes,
 * lays the string out in font units to measure its ink, and rasterises glyph by glyph into masks.
 * Until a load has succeeded, drawing just returns false.
 */
#include "tools/art/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace art {

struct Font::Impl {
    stbtt_fontinfo info;
};

// Defined here, where Impl is complete, because unique_ptr needs the full type to destroy it.
Font::Font() = default;
Font::~Font() = default;

bool Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font " + path;
        return false;
    }
    _data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    _impl = std::make_unique<Impl>();
    const int offset = stbtt_GetFontOffsetForIndex(_data.data(), 0);
    if (_data.size() < 12 || offset < 0 || !stbtt_InitFont(&_impl->info, _data.data(), offset)) {
        _impl.reset();
        error = path + " is not a TrueType font";
        return false;
    }
    return true;
}

bool Font::drawCentred(Canvas& canvas, const std::string& text, P centre, float inkHeight, Rgba c) const {
    if (!_impl || text.empty()) return false;
    const stbtt_fontinfo* info = &_impl->info;
    // The whole string is checked before anything is painted, so a missing glyph leaves the canvas
    // untouched.
    for (char ch : text)
        if (!stbtt_FindGlyphIndex(info, static_cast<unsigned char>(ch))) return false;

    // Scale from the ink height of the text's own glyphs, so digits fill the height asked for.
    int top = 0, bottom = 0;
    for (char ch : text) {
        int x0, y0, x1, y1;
        stbtt_GetCodepointBox(info, static_cast<unsigned char>(ch), &x0, &y0, &x1, &y1);
        top = std::max(top, y1);
        bottom = std::min(bottom, y0);
    }
    const float px = inkHeight * canvas.factor();
    // With 13 points asked for, a factor of 2 and digits 1400 units high, this is 26 / 1400 pixels
    // per unit.
    const float scale = px / static_cast<float>(top - bottom);

    // Lay the glyphs out in font units, then measure the ink box of the whole string.
    struct Placed {
        int cp;
        float x;
    };
    std::vector<Placed> glyphs;
    float pen = 0, inkL = 1e9f, inkR = -1e9f;
    for (size_t i = 0; i < text.size(); ++i) {
        const int cp = static_cast<unsigned char>(text[i]);
        int adv, lsb, x0, y0, x1, y1;
        stbtt_GetCodepointHMetrics(info, cp, &adv, &lsb);
        stbtt_GetCodepointBox(info, cp, &x0, &y0, &x1, &y1);
        glyphs.push_back({cp, pen});
        inkL = std::min(inkL, pen + x0);
        inkR = std::max(inkR, pen + x1);
        pen += adv;
        if (i + 1 < text.size())
            pen += stbtt_GetCodepointKernAdvance(info, cp, static_cast<unsigned char>(text[i + 1]));
    }
    // Pixel position of the font-unit origin so that the ink box is centred.
    const float cxPx = centre.x * canvas.factor(), cyPx = centre.y * canvas.factor();
    const float originX = cxPx - (inkL + inkR) / 2 * scale;
    // Font units grow upwards and pixels downwards: for those digits the baseline lands 13 pixels
    // below the centre.
    const float baseline = cyPx + (top + bottom) / 2.f * scale;

    for (const Placed& g : glyphs) {
        const float gx = originX + g.x * scale;
        // The rasteriser gets the fraction of the position and the mask the whole part: 10.3
        // becomes a shift of 0.3 at pixel 10. floor also works left of zero, where -0.25 gives
        // pixel -1 and a shift of 0.75.
        const float shiftX = gx - std::floor(gx), shiftY = baseline - std::floor(baseline);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(info, g.cp, scale, scale, shiftX, shiftY, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) continue;
        std::vector<uint8_t> cov(static_cast<size_t>(w) * h);
        stbtt_MakeCodepointBitmapSubpixel(info, cov.data(), w, h, w, scale, scale, shiftX, shiftY, g.cp);
        canvas.mask(cov, w, h, static_cast<int>(std::floor(gx)) + x0,
                    static_cast<int>(std::floor(baseline)) + y0, c);
    }
    return true;
}

}  // namespace art
