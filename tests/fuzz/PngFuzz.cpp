// PNG files through the texture cache, as a sheet's image is loaded: a texture comes back with
// the size its pixels have, at most what the renderer takes, or not at all.
#include <cstdint>
#include <fstream>

#include "FuzzSupport.h"
#include "vela/base/Ref.h"
#include "vela/io/FileUtils.h"
#include "vela/render/Texture2D.h"
#include "vela/render/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::quietLog();
        vela::FileUtils::getInstance()->setSearchPaths({fuzz::scratch().string()});
        return true;
    }();
    (void)ready;
    std::ofstream(fuzz::scratch() / "image.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto* cache = vela::TextureCache::getInstance();
    if (vela::Texture2D* texture = cache->addImage("image.png")) {
        const int w = texture->getPixelsWide();
        const int h = texture->getPixelsHigh();
        FUZZ_CHECK(w >= 1 && h >= 1 && w <= vela::Texture2D::kMaxSide && h <= vela::Texture2D::kMaxSide);
        FUZZ_CHECK(texture->getData().size() ==
                   static_cast<size_t>(w) * h * static_cast<size_t>(texture->getBytesPerPixel()));
    }
    cache->removeAllTextures();
    vela::AutoreleasePool::clear();  // as the director does once a frame
    return 0;
}
