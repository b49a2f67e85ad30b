#include "vela/text/FontAtlas.h"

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

    // Start from a square that usually fits and grow until the glyphs do.
    int side = 128;
    while (side < pixelSize * 12) side *= 2;
    std::vector<uint8_t> coverage;
    for (;; side *= 2) {
        if (side > 4096) return false;
        coverage.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, coverage.data(), side, side, 0, 1, nullptr)) return false;
        stbtt_PackSetOversampling(&pc, 1, 1);
        const int ok = stbtt_PackFontRanges(&pc, font.data(), 0, ranges, 2);
        stbtt_PackEnd(&pc);
        if (ok) break;
    }
    _glyphs.resize(packed.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        _glyphs[i] = Glyph{p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
    }
    std::vector<uint8_t> rgba(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4 + 0] = 255;
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage[i];
    }
    _texture = Texture2D::createWithRGBA(rgba.data(), side, side, name + "@" + std::to_string(pixelSize));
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
