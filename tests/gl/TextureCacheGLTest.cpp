// The texture cache beside a GL renderer: what it loads goes to the GPU at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "vela/2d/SpriteFrame.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/base/Ref.h"
#include "vela/gl/GLRenderer.h"
#include "vela/gl/OffscreenTarget.h"
#include "vela/image/PngWriter.h"
#include "vela/io/FileUtils.h"
#include "vela/render/Texture2D.h"
#include "vela/render/TextureCache.h"

namespace vela {
namespace {

namespace fs = std::filesystem;

Quad quadAt(float x, const Texture2D* texture) {
    const Color4B white{255, 255, 255, 255};
    Quad q{};
    q.corners[0] = {x, 0, 0.0f, 1.0f, white};
    q.corners[1] = {x + 16, 0, 1.0f, 1.0f, white};
    q.corners[2] = {x + 16, 16, 1.0f, 0.0f, white};
    q.corners[3] = {x, 16, 0.0f, 0.0f, white};
    q.texture = texture;
    return q;
}

// Once a renderer is in use, each texture goes to the GPU as it loads (those already cached at
// once), so that no CPU copies wait for the first frame side by side.
TEST(TextureCacheGL, HandsEachTextureToTheRendererAsItLoads) {
    std::string error;
    auto target = OffscreenTarget::create(32, 16, GLContextAttrs{}, error);
    ASSERT_TRUE(target) << error;
    GLRenderer renderer;
    ASSERT_TRUE(renderer.init(error)) << error;

    std::string pattern = (fs::temp_directory_path() / "lanes-gl-cache-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    const uint8_t blue[4] = {0, 0, 255, 255}, green[4] = {0, 255, 0, 255};
    ASSERT_TRUE(writePng((dir / "early.png").string(), blue, 1, 1, error)) << error;
    ASSERT_TRUE(writePng((dir / "late.png").string(), green, 1, 1, error)) << error;
    FileUtils* files = FileUtils::getInstance();
    files->reset();
    const std::vector<std::string> searchPaths{dir.string()};
    files->setSearchPaths(searchPaths);
    TextureCache* cache = TextureCache::getInstance();

    Texture2D* early = cache->addImage("early.png");
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(early->getData().empty());  // no renderer yet
    cache->setRenderer(&renderer);
    EXPECT_TRUE(early->getData().empty());
    Texture2D* late = cache->addImage("late.png");
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->getData().empty());
    EXPECT_EQ(renderer.uploadedTextureCount(), 2u);
    cache->setRenderer(nullptr);

    DrawList list;
    list.frameWidth = 32;
    list.frameHeight = 16;
    list.add(quadAt(0, early));
    list.add(quadAt(16, late));
    renderer.render(list);
    const std::vector<uint8_t> rgba = target->readPixels();
    ASSERT_EQ(rgba.size(), 32u * 16 * 4);
    const size_t left = (8 * 32 + 8) * 4, right = (8 * 32 + 24) * 4;
    EXPECT_EQ((std::vector<uint8_t>(rgba.begin() + left, rgba.begin() + left + 4)),
              (std::vector<uint8_t>{0, 0, 255, 255}))
        << "uploaded before the renderer came";
    EXPECT_EQ((std::vector<uint8_t>(rgba.begin() + right, rgba.begin() + right + 4)),
              (std::vector<uint8_t>{0, 255, 0, 255}))
        << "uploaded as it loaded";

    cache->removeAllTextures();
    files->reset();
    AutoreleasePool::clear();
    fs::remove_all(dir);
}

// A sprite sheet loaded while a renderer is in use: its frames still find their outlines from
// the pixels, which go to the GPU right after.
TEST(TextureCacheGL, SheetFramesFindTheirOutlinesBeforeTheRendererTakesThePixels) {
    std::string error;
    auto target = OffscreenTarget::create(16, 16, GLContextAttrs{}, error);
    ASSERT_TRUE(target) << error;
    GLRenderer renderer;
    ASSERT_TRUE(renderer.init(error)) << error;

    std::string pattern = (fs::temp_directory_path() / "lanes-gl-sheet-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    // A 64 x 64 sheet of one frame: a small square of ink in its middle.
    std::vector<uint8_t> rgba(64 * 64 * 4, 0);
    for (int y = 28; y < 36; ++y)
        for (int x = 28; x < 36; ++x) rgba[(static_cast<size_t>(y) * 64 + x) * 4 + 3] = 255;
    ASSERT_TRUE(writePng((dir / "sheet.png").string(), rgba.data(), 64, 64, error)) << error;
    {
        std::ofstream plist(dir / "sheet.plist");
        // The same frame four times over: outlines are read for twice the texture's area, no more.
        plist << "<plist><dict><key>frames</key><dict>";
        for (const char* name : {"ink.png", "again.png", "third.png", "fourth.png"}) {
            plist << "<key>" << name << "</key><dict><key>frame</key><string>{{0,0},{64,64}}</string>"
                  << "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  << "<key>sourceSize</key><string>{64,64}</string></dict>";
        }
        plist << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                 "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
    }
    FileUtils* files = FileUtils::getInstance();
    files->reset();
    const std::vector<std::string> searchPaths{dir.string()};
    files->setSearchPaths(searchPaths);
    TextureCache* cache = TextureCache::getInstance();
    cache->setRenderer(&renderer);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("sheet.plist"));
    const SpriteFrame* frame = frames->getSpriteFrameByName("ink.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->getOutline().empty());
    EXPECT_LT(frame->getOutline().area(), 0.2f);
    EXPECT_TRUE(frame->getTexture()->getData().empty());
    EXPECT_EQ(renderer.uploadedTextureCount(), 1u);
    EXPECT_FALSE(frames->getSpriteFrameByName("again.png")->getOutline().empty());
    EXPECT_TRUE(frames->getSpriteFrameByName("third.png")->getOutline().empty());
    EXPECT_TRUE(frames->getSpriteFrameByName("fourth.png")->getOutline().empty());

    cache->setRenderer(nullptr);
    frames->removeSpriteFrames();
    cache->removeAllTextures();
    files->reset();
    AutoreleasePool::clear();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vela
