// Property lists and the sprite frames read from them: every frame the cache keeps lies inside
// its texture, with a finite, non-negative size.
#include <cmath>
#include <cstdint>
#include <fstream>

#include "FuzzSupport.h"
#include "vela/2d/SpriteFrame.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/base/Ref.h"
#include "vela/image/PngWriter.h"
#include "vela/io/FileUtils.h"
#include "vela/io/Plist.h"
#include "vela/render/Texture2D.h"
#include "vela/render/TextureCache.h"

namespace {
// Puts one opaque white 256x256 picture under each name a list may ask for, so frames have a real
// texture to be held against. The search path then points at the scratch folder alone.
void setUp() {
    fuzz::quietLog();
    std::vector<uint8_t> rgba(256 * 256 * 4, 255);
    const std::vector<uint8_t> png = vela::encodePng(rgba.data(), 256, 256);
    for (const char* name : {"UI.png", "UI2.png", "Tile2.png", "sheet.png"}) {
        std::ofstream(fuzz::scratch() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    vela::FileUtils::getInstance()->setSearchPaths({fuzz::scratch().string()});
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static's initializer runs once, so the pictures are written before the first input only;
    // the comma gives the void call a value to store.
    static const bool ready = (setUp(), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    vela::plist::Node root;
    std::string error;
    // A text that does not parse still goes on to the cache below, which has to cope with it too.
    if (!vela::plist::parse(text, root, error)) FUZZ_CHECK(!error.empty());

    auto* frames = vela::SpriteFrameCache::getInstance();
    // The cache outlives each input, so a frame left by an earlier one could be found here under
    // the same name.
    frames->removeSpriteFrames();
    frames->addSpriteFramesWithString(text, "sheet.plist");
    // The two branches make the loop run over its own copy of the list, or over an empty one when
    // there is no "frames".
    for (const auto& [name, kept] : root.find("frames")
                                        ? root.find("frames")->dict
                                        : std::vector<std::pair<std::string, vela::plist::Node>>{}) {
        const vela::SpriteFrame* frame = frames->getSpriteFrameByName(name);
        // The cache may have refused this frame; only those it kept are checked.
        if (!frame) continue;
        const vela::Rect& r = frame->getRectInPixels();
        const bool rotated = frame->isRotated();
        // A rotated frame lies on its side in the texture, so its sides swap: 10x20 at x 240
        // reaches 260 and fails against 256, though unrotated it would end at 250.
        const float w = rotated ? r.size.height : r.size.width;
        const float h = rotated ? r.size.width : r.size.height;
        FUZZ_CHECK(std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(w) &&
                   std::isfinite(h));
        FUZZ_CHECK(r.origin.x >= 0 && r.origin.y >= 0 && w >= 0 && h >= 0);
        FUZZ_CHECK(r.origin.x + w <= frame->getTexture()->getPixelsWide());
        FUZZ_CHECK(r.origin.y + h <= frame->getTexture()->getPixelsHigh());
    }
    frames->removeSpriteFrames();
    vela::AutoreleasePool::clear();  // as the director does once a frame
    return 0;
}
