#include "vela/text/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "vela/base/Log.h"
#include "vela/base/StbWarnings.h"
#include "vela/io/FileUtils.h"
#include "vela/render/Texture2D.h"

// stb_truetype and its rectangle packer compiled here, private to this file.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
VELA_STB_WARNINGS_OFF
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
VELA_STB_WARNINGS_ON

namespace vela {

namespace {
constexpr int kMaxSide = 4096;  // the largest texture side ES 2 devices are sure to take
std::map<std::pair<std::string, int>, std::shared_ptr<FontAtlas>>& cache() {
    // Never destroyed, like every cache here: what it holds stays valid until the process ends.
    static auto* atlases = new std::map<std::pair<std::string, int>, std::shared_ptr<FontAtlas>>();
    return *atlases;
}
}  // namespace

std::shared_ptr<FontAtlas> FontAtlas::get(const std::string& fontFile, int pixelSize) {
    pixelSize = pixelSize < 1 ? 1 : pixelSize;
    static auto* logged = new std::set<std::string>();  // fonts already reported missing
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (path.empty()) {
        if (logged->insert(fontFile).second) vela::log("vela: font not found: %s", fontFile.c_str());
        return nullptr;
    }
    const auto key = std::make_pair(path, pixelSize);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second;
    const std::vector<uint8_t> data = FileUtils::getInstance()->getDataFromFile(path);
    std::shared_ptr<FontAtlas> atlas(new FontAtlas());
    if (data.empty() || !atlas->bake(data, pixelSize, fontFile)) {
        if (logged->insert(fontFile).second) vela::log("vela: font unreadable: %s", fontFile.c_str());
        atlas.reset();
    }
    // A font that cannot be read is remembered too, so it is tried once.
    cache()[key] = atlas;
    return atlas;
}

void FontAtlas::clearCache() {
    cache().clear();
}

FontAtlas::~FontAtlas() {
    if (_texture) _texture->release();
}

bool FontAtlas::bake(const std::vector<uint8_t>& font, int pixelSize, const std::string& name) {
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(font.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, font.data(), offset)) return false;
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    _ascent = ascent * scale;
    _descent = -descent * scale;
    _lineHeight = (ascent - descent + gap) * scale;
    _pixelSize = pixelSize;

    std::vector<stbtt_packedchar> packed(FIRST_RANGE_COUNT + SECOND_RANGE_COUNT);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = static_cast<float>(pixelSize);
    ranges[0].first_unicode_codepoint_in_range = FIRST_RANGE_START;
    ranges[0].num_chars = FIRST_RANGE_COUNT;
    ranges[0].chardata_for_range = packed.data();
    ranges[1].font_size = static_cast<float>(pixelSize);
    ranges[1].first_unicode_codepoint_in_range = SECOND_RANGE_START;
    ranges[1].num_chars = SECOND_RANGE_COUNT;
    ranges[1].chardata_for_range = packed.data() + FIRST_RANGE_COUNT;

    // The glyphs' rectangles are packed first, into a strip as wide as a square of their area
    // would be and as tall as it needs; the atlas is then made exactly that tall and the glyphs
    // are drawn straight into it: one byte per pixel and one copy.
    std::vector<stbrp_rect> rects(packed.size());
    int width = 64;
    int height = 0;
    for (;; width *= 2) {
        if (width > kMaxSide) return false;
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, nullptr, width, kMaxSide, 0, 1, nullptr)) return false;
        stbtt_PackSetOversampling(&pc, 1, 1);
        const int n = stbtt_PackFontRangesGatherRects(&pc, &info, ranges, 2, rects.data());
        long area = 0;
        for (int i = 0; i < n; ++i) area += static_cast<long>(rects[i].w) * rects[i].h;
        if (static_cast<long>(width) * width < area) {
            stbtt_PackEnd(&pc);
            continue;
        }
        stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
        bool all = true;
        height = 1;
        for (int i = 0; i < n; ++i) {
            all = all && rects[i].was_packed;
            height = std::max(height, rects[i].y + rects[i].h);
        }
        if (!all) {
            stbtt_PackEnd(&pc);
            continue;
        }
        std::vector<uint8_t> coverage(static_cast<size_t>(width) * height, 0);
        pc.pixels = coverage.data();
        pc.height = height;
        const int ok = stbtt_PackFontRangesRenderIntoRects(&pc, &info, ranges, 2, rects.data());
        stbtt_PackEnd(&pc);
        if (!ok) return false;
        _glyphs.resize(packed.size());
        for (size_t i = 0; i < packed.size(); ++i) {
            const stbtt_packedchar& p = packed[i];
            _glyphs[i] = Glyph{p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
        }
        _texture = Texture2D::createWithAlpha(std::move(coverage), width, height,
                                              name + "@" + std::to_string(pixelSize));
        break;
    }
    _texture->retain();
    return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(uint32_t c) const {
    if (c >= FIRST_RANGE_START && c < FIRST_RANGE_START + FIRST_RANGE_COUNT)
        return _glyphs[c - FIRST_RANGE_START];
    if (c >= SECOND_RANGE_START && c < SECOND_RANGE_START + SECOND_RANGE_COUNT)
        return _glyphs[FIRST_RANGE_COUNT + (c - SECOND_RANGE_START)];
    return _glyphs['?' - FIRST_RANGE_START];
}

}  // namespace vela
