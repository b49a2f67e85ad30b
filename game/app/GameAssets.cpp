/*
 * Hands the atlas key to the texture cache part by part and loads the sprite sheets the scenes
 * draw from. Parts 0 and 1 must already be in place when loadAssets runs, because it adds only the
 * last two before the first sheet. The outcome is kept in one flag, overwritten by each load and
 * read by assetsComplete.
 */
#include "game/app/GameAssets.h"

#include <cstdint>

#include "vela/2d/SpriteFrameCache.h"
#include "vela/base/Log.h"
#include "vela/render/TextureCache.h"

#if !defined(LANES_ATLAS_KEY_0) || !defined(LANES_ATLAS_KEY_1) || !defined(LANES_ATLAS_KEY_2) || \
    !defined(LANES_ATLAS_KEY_3)
#error "the four LANES_ATLAS_KEY parts must be set by the build"
#endif

void supplyAtlasKeyPart(int index) {
    static constexpr uint32_t kParts[4] = {LANES_ATLAS_KEY_0, LANES_ATLAS_KEY_1, LANES_ATLAS_KEY_2,
                                           LANES_ATLAS_KEY_3};
    if (index < 0 || index > 3) return;
    vela::TextureCache::setAtlasKeyPart(index, kParts[index]);
}

namespace {

bool complete = false;

}  // namespace

void loadAssets() {
    supplyAtlasKeyPart(2);
    supplyAtlasKeyPart(3);
    auto* frames = vela::SpriteFrameCache::getInstance();
    bool all = true;
    for (const char* sheet : {"UI.plist", "UI2.plist", "Tile.plist", "Tile2.plist"}) {
        // The load stands left of && so that it still runs after an earlier sheet has failed.
        all = frames->addSpriteFramesWithFile(sheet) && all;
    }
    auto* textures = vela::TextureCache::getInstance();
    complete = textures->getTextureForKey("Tile.pvr.ccz") != nullptr && all;
    vela::log("%s", textures->getCachedTextureInfo().c_str());
}

bool assetsComplete() {
    return complete;
}
