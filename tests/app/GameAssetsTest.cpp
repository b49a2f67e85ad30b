// Loading the built sprite sheets, with the atlas key supplied in four parts.
#include <cstdlib>

#include "game/app/GameAssets.h"
#include "tests/state/GameFixture.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/render/TextureCache.h"

namespace {

// Builds on GameFixture, which supplies the captured logs, and points the search path at the built
// "iphone" sheets. Sheets, textures and key parts are process-wide, so they are cleared both
// before and after each test.
class LoadAssets : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        const char* build = std::getenv("LANES_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        const std::string assets = std::string(build) + "/assets/iphone";
        // Checked first so that assets that were never built show up as a missing path, not as a
        // key failure.
        ASSERT_TRUE(fs::exists(assets + "/Tile.pvr.ccz")) << assets;
        vela::FileUtils::getInstance()->setSearchPaths({assets});
        clearCaches();
    }
    void TearDown() override {
        clearCaches();
        GameFixture::TearDown();
    }
    static void clearCaches() {
        // Frames go before the textures they are cut from, and the key goes too, so no test
        // inherits parts supplied by another.
        vela::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vela::TextureCache::getInstance()->removeAllTextures();
        vela::TextureCache::clearAtlasKey();
    }
};

}  // namespace

TEST_F(LoadAssets, AllFourSheetsWithTheFullKey) {
    // The order of start-up: part 0, the manager, part 1, then the sheets.
    supplyAtlasKeyPart(0);
    GameManager::getInstance();
    supplyAtlasKeyPart(1);
    // These calls alone do not complete the key; loadAssets has to bring the rest before it opens
    // the atlas.
    EXPECT_FALSE(vela::TextureCache::isAtlasKeyComplete());
    // Cleared here so that the count of one below covers only what loadAssets writes.
    logs_.clear();
    loadAssets();
    EXPECT_TRUE(vela::TextureCache::isAtlasKeyComplete());

    auto* textures = vela::TextureCache::getInstance();
    EXPECT_NE(textures->getTextureForKey("Tile.pvr.ccz"), nullptr);
    EXPECT_GE(textures->getTextureCount(), 4u);
    EXPECT_GT(vela::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    // One log entry: the texture cache's description, naming the atlas.
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("Tile.pvr.ccz"), std::string::npos) << logs_[0];
    EXPECT_NE(logs_[0].find("TextureCache:"), std::string::npos) << logs_[0];
}

// Without parts 0 and 1 the key stays incomplete. loadAssets still returns, having loaded the
// three other sheets and logged at least one line about the atlas it left out.
TEST_F(LoadAssets, WithoutTheStartUpPartsTheAtlasStaysOut) {
    GameManager::getInstance();
    logs_.clear();
    loadAssets();
    EXPECT_FALSE(vela::TextureCache::isAtlasKeyComplete());
    EXPECT_EQ(vela::TextureCache::getInstance()->getTextureForKey("Tile.pvr.ccz"), nullptr);
    EXPECT_GE(vela::TextureCache::getInstance()->getTextureCount(), 3u);  // the other sheets load
    EXPECT_GE(logsWith("Tile"), 1);
}
