// The built sheets, font and atlas load through vela the way the game loads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tools/art/AtlasKey.h"
#include "vela/2d/Label.h"
#include "vela/2d/SpriteFrame.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/io/FileUtils.h"
#include "vela/render/Texture2D.h"
#include "vela/render/TextureCache.h"

namespace {

// Loads the built sheets through vela's shared file, frame and texture singletons, so each test
// must leave them empty for the next. The fixture points the file lookup at the build's assets; a
// test then picks a directory, sets the four key parts and only after that adds sheets. Frames are
// looked up by name once their sheet is in the cache.
class SheetLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* build = std::getenv("LANES_BUILD_DIR");
        vela::FileUtils::getInstance()->reset();
        vela::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(build ? build : ".") +
                                                                   "/assets");
    }
    void TearDown() override {
        // Runs also when an ASSERT has left the test early, before the cleanup at the end of its
        // loop pass.
        vela::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vela::TextureCache::getInstance()->removeAllTextures();
        vela::TextureCache::clearAtlasKey();
        vela::FileUtils::getInstance()->reset();
    }
};

TEST_F(SheetLoad, EveryFrameTheGameNamesLoadsAtItsSizeInEveryDirectory) {
    struct Named {
        const char* name;
        // Multiplied by the directory's factor before comparing: Dot0.png at 76 x 38 must be 304 x
        // 152 pixels in ipadhd.
        float w, h;  // points
    };
    const Named frames[] = {
        {"Tile.png", 112, 76},
        {"TileFlat.png", 112, 76},
        {"Border.png", 118, 62},
        {"Dot0.png", 76, 38},
        {"Dot1.png", 76, 38},
        {"Dot4.png", 76, 38},
        {"Dot5.png", 76, 38},
        {"Dot9.png", 76, 38},
        {"Dot10.png", 28, 20},  // numerals from ten on, as wide as their digits
        {"Dot100.png", 37, 20},
        {"ButtonBase.png", 110, 32},
        {"ButtonBaseFull.png", 120, 34},
        {"ButtonBaseShort.png", 72, 30},
        {"ButtonArrowLeft.png", 26, 26},
        {"ButtonArrowRight.png", 26, 26},
        {"Num1.png", 42, 56},
        {"Num10.png", 42, 56},
        {"Lock.png", 42, 56},
    };
    for (auto [dir, factor] : {std::pair{"iphone", 1.f}, std::pair{"ipad", 2.f}, std::pair{"ipadhd", 4.f}}) {
        SCOPED_TRACE(dir);
        vela::FileUtils::getInstance()->setSearchPaths({dir});
        // Set again on each pass, because the end of the pass clears the key.
        for (int i = 0; i < 4; ++i) vela::TextureCache::setAtlasKeyPart(i, art::kAtlasKeyParts[i]);
        auto* cache = vela::SpriteFrameCache::getInstance();
        for (const char* sheet : {"UI.plist", "UI2.plist", "Tile.plist", "Tile2.plist"})
            ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet)) << sheet;
        for (const Named& f : frames) {
            vela::SpriteFrame* frame = cache->getSpriteFrameByName(f.name);
            ASSERT_NE(frame, nullptr) << f.name;
            EXPECT_FLOAT_EQ(frame->getOriginalSizeInPixels().width, f.w * factor) << f.name;
            EXPECT_FLOAT_EQ(frame->getOriginalSizeInPixels().height, f.h * factor) << f.name;
            ASSERT_NE(frame->getTexture(), nullptr);
            EXPECT_LE(frame->getRectInPixels().getMaxX(), frame->getTexture()->getPixelsWide());
        }
        // Every count of moves a block can reach: a record holds at most 100, all of them
        // perhaps on one block.
        for (int n = 0; n <= 100; ++n) {
            const std::string name = "Dot" + std::to_string(n) + ".png";
            // EXPECT rather than ASSERT, so one run lists every missing number.
            EXPECT_TRUE(cache->hasSpriteFrame(name)) << name;
        }
        vela::Label* label = vela::Label::createWithTTF("SET - 6", "fonts/BuiltTitlingSb-Regular.ttf", 20);
        ASSERT_NE(label, nullptr);
        // Loose lower bounds that show the text was laid out with some size; they are the same in
        // all directories, not scaled by the factor.
        EXPECT_GT(label->getContentSize().width, 20);
        EXPECT_GT(label->getContentSize().height, 10);
        // The next directory uses the same sheet and frame names, so anything left cached here
        // could answer for its files.
        cache->removeSpriteFrames();
        vela::TextureCache::getInstance()->removeAllTextures();
        vela::TextureCache::clearAtlasKey();
    }
}

TEST_F(SheetLoad, TheTileSheetDoesNotLoadWithoutTheKey) {
    vela::FileUtils::getInstance()->setSearchPaths({"iphone"});
    // The comparison is 1 only for part 1, so the XOR flips the lowest bit of that part and leaves
    // the other three as they are. The key is therefore present but wrong by a single bit.
    for (int i = 0; i < 4; ++i) vela::TextureCache::setAtlasKeyPart(i, art::kAtlasKeyParts[i] ^ (i == 1));
    EXPECT_FALSE(vela::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Tile.plist"));
    // A refused sheet must not leave its frames registered either.
    EXPECT_FALSE(vela::SpriteFrameCache::getInstance()->hasSpriteFrame("Tile.png"));
}

}  // namespace
