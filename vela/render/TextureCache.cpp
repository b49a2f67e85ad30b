/*
 * Turns a file name into one shared texture per resolved path. A miss reads the file, checks and
 * decodes it by suffix as either an enciphered atlas or a PNG, retains the new texture in the map
 * and, unless told to wait, hands it to the current renderer. The atlas key is file-wide state
 * behind the static key functions, so all four parts must be set before the first atlas loads.
 * Attaching a renderer later catches up on what is already cached, so loading and attaching may
 * come in either order.
 */
#include "vela/render/TextureCache.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "vela/base/Log.h"
#include "vela/base/StbWarnings.h"
#include "vela/image/AtlasCipher.h"
#include "vela/io/FileUtils.h"
#include "vela/render/DrawList.h"
#include "vela/render/Texture2D.h"

// stb_image compiled here, private to this file, so that other programs linking vela may
// carry their own copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
VELA_STB_WARNINGS_OFF
#include <stb/stb_image.h>
VELA_STB_WARNINGS_ON

namespace vela {

static_assert(atlas::kMaxSide == Texture2D::kMaxSide, "the atlas reader takes what the renderer takes");

namespace {
struct AtlasKeyState {
    atlas::Key key{{0, 0, 0, 0}};
    unsigned partsSet = 0;  // bit i: part i given
};

// Built on first use, so key parts can be set before any TextureCache instance exists.
AtlasKeyState& atlasKey() {
    static AtlasKeyState state;
    return state;
}

// Every chunk of a PNG file fits in the file. stb_image grows its buffer to a chunk's claimed
// length before it reads it, so a few bytes claiming 2 GB would cost 2 GB.
bool pngChunksFit(const std::vector<uint8_t>& data) {
    // The signature is only skipped here, not compared; stb_image judges it. The smallest data
    // that passes is 20 bytes: 8 of signature, then a 12-byte IEND chunk of length 0, which moves
    // `at` from 8 to 20.
    constexpr size_t kSignature = 8;
    if (data.size() < kSignature) return false;
    size_t at = kSignature;
    while (at < data.size()) {
        if (data.size() - at < 12) return false;  // length, type, CRC
        const uint32_t length = uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 |
                                uint32_t{data[at + 2]} << 8 | uint32_t{data[at + 3]};
        // Compared with what is left rather than by adding to `at`, so a huge length cannot wrap.
        // The 12-byte check above keeps this subtraction from going below zero.
        if (length > data.size() - at - 12) return false;
        const bool end = std::memcmp(&data[at + 4], "IEND", 4) == 0;
        at += 12 + size_t{length};
        if (end) return true;
    }
    // The data ran out on a chunk boundary without an IEND, so the file was cut short.
    return false;
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    static auto* instance = new TextureCache();  // never destroyed: textures outlive main()
    return instance;
}

void TextureCache::setAtlasKeyPart(int index, uint32_t value) {
    if (index < 0 || index > 3) {
        log("vela: atlas key part index %d out of range 0..3", index);
        return;
    }
    atlasKey().key.part[index] = value;
    // A mask rather than a test of the values, so a part that is 0 still counts as given. Parts 0
    // and 2 make 0b0101; only all four make 0xF. Setting a part again just replaces its value.
    atlasKey().partsSet |= 1u << index;
}

bool TextureCache::isAtlasKeyComplete() {
    return atlasKey().partsSet == 0xF;
}

void TextureCache::clearAtlasKey() {
    atlasKey() = AtlasKeyState();
}

Texture2D* TextureCache::addImage(const std::string& fileName, Handover handover) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        log("vela: texture file not found: %s", fileName.c_str());
        return nullptr;
    }
    // Looked up before any file is read. A hit ignores `handover`, and a failed load leaves no
    // entry, so the next call tries the file again.
    auto cached = _textures.find(path);
    if (cached != _textures.end()) return cached->second;

    const std::vector<uint8_t> data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.empty()) {
        log("vela: texture file empty or unreadable: %s", fileName.c_str());
        return nullptr;
    }
    Texture2D* texture = nullptr;
    if (endsWith(fileName, ".pvr.ccz")) {
        if (!isAtlasKeyComplete()) {
            log("vela: atlas %s needs all four key parts before it loads", fileName.c_str());
            return nullptr;
        }
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        std::string error;
        if (!atlas::decode(data, atlasKey().key, rgba, width, height, error)) {
            log("vela: cannot read atlas %s: %s", fileName.c_str(), error.c_str());
            return nullptr;
        }
        texture = Texture2D::createWithRGBA(std::move(rgba), width, height, fileName);
    } else {
        int width = 0, height = 0, channels = 0;
        // Must run before any stb_image call, since stb_image trusts each chunk's claimed length
        // when it allocates.
        if (!pngChunksFit(data)) {
            log("vela: image %s is not a whole PNG file (a chunk runs past its end)", fileName.c_str());
            return nullptr;
        }
        // The header first: a claimed size beyond what the renderer takes is refused unread.
        if (data.size() > static_cast<size_t>(INT_MAX) ||
            !stbi_info_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels)) {
            log("vela: cannot decode image %s: %s", fileName.c_str(), stbi_failure_reason());
            return nullptr;
        }
        if (width > Texture2D::kMaxSide || height > Texture2D::kMaxSide) {
            log("vela: image %s is %d x %d, larger than %d on a side", fileName.c_str(), width, height,
                Texture2D::kMaxSide);
            return nullptr;
        }
        // The final 4 asks for RGBA whatever the file holds, which gives the four bytes per pixel
        // that createWithRGBA expects; `channels` still reports the file's own count.
        stbi_uc* pixels =
            stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels, 4);
        if (!pixels) {
            log("vela: cannot decode image %s: %s", fileName.c_str(), stbi_failure_reason());
            return nullptr;
        }
        texture = Texture2D::createWithRGBA(pixels, width, height, fileName);
        stbi_image_free(pixels);
    }
    // The create functions return an autoreleased texture, so this reference is what keeps it
    // alive in the map. removeTexture and removeAllTextures give it back.
    texture->retain();
    _textures[path] = texture;
    if (handover == Handover::Now) prepare(*texture);
    return texture;
}

void TextureCache::prepare(const Texture2D& texture) {
    // With no renderer set this does nothing; setRenderer passes on the cached textures when one
    // arrives.
    if (_renderer) _renderer->prepare(texture);
}

// Never loads. An unresolved name gives an empty path, which addImage never stores, so the result
// is null.
Texture2D* TextureCache::getTextureForKey(const std::string& fileName) const {
    auto it = _textures.find(FileUtils::getInstance()->fullPathForFilename(fileName));
    return it == _textures.end() ? nullptr : it->second;
}

// The map is keyed by path, so the pointer is found by a linear search; one that is not cached is
// ignored. The return straight after the erase matters, because `it` is no longer valid.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::setRenderer(Renderer* renderer) {
    // Kept as a plain pointer and not owned: pass null before the renderer is destroyed, or the
    // next load would call into it.
    _renderer = renderer;
    if (!_renderer) return;
    for (const auto& entry : _textures) _renderer->prepare(*entry.second);
}

void TextureCache::removeAllTextures() {
    for (auto& [path, texture] : _textures) texture->release();
    _textures.clear();
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string text;
    size_t totalBytes = 0;
    char line[512];
    // Whole kilobytes are rounded down per line, while the total adds exact bytes. A 1024 x 512
    // RGBA8 texture is 2097152 bytes, shown as 2048 KB and 2.00 MB.
    for (const auto& [path, texture] : _textures) {
        // The size, not getData(): a GL renderer may have released the CPU copy.
        const size_t bytes = static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() *
                             static_cast<size_t>(texture->getBytesPerPixel());
        totalBytes += bytes;
        const Texture2D::Format format = texture->getFormat();
        std::snprintf(line, sizeof(line), "\"%s\" id=%u refs=%u %d x %d %s = %zu KB\n",
                      texture->getName().c_str(), texture->getId(), texture->getReferenceCount(),
                      texture->getPixelsWide(), texture->getPixelsHigh(),
                      format == Texture2D::Format::A8    ? "A8"
                      : format == Texture2D::Format::LA8 ? "LA8"
                                                         : "RGBA8",
                      bytes / 1024);
        text += line;
    }
    std::snprintf(line, sizeof(line), "TextureCache: %zu textures, %.2f MB\n", _textures.size(),
                  static_cast<double>(totalBytes) / (1024.0 * 1024.0));
    text += line;
    return text;
}

}  // namespace vela
