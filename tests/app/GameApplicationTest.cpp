// Start-up on real assets: the artwork chosen by frame height, the scale, the log lines, the
// first scene, and background / foreground pausing nothing but the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/GameApplication.h"
#include "game/board/Tables.h"
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "game/state/ProgressFile.h"
#include "hosts/common/GameHost.h"
#include "hosts/common/HostCipher.h"
#include "vela/2d/Scene.h"
#include "vela/audio/AudioEngine.h"
#include "vela/audio/SilentAudioBackend.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/io/FileUtils.h"
#include "vela/platform/GLView.h"
#include "vela/render/TextureCache.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a temporary data directory of its own, a captured log, a silent audio backend and
// the host cipher. launch() then does what a host does with a given frame size. The manager,
// caches, director and log sink are process-wide, so TearDown has to undo them by hand or one test
// would see another's state.
class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* build = std::getenv("LANES_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        std::string pattern = (fs::temp_directory_path() / "lanes-app-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // writable buffer, and dir_ is taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::string error;
        ASSERT_TRUE(lanes::host::useGameFiles(std::string(build) + "/assets", dir_.string(), error)) << error;
        // The sink captures this, so it must be removed before the fixture is destroyed; TearDown
        // does so.
        vela::setLogSink([this](const std::string& line) { log_.push_back(line); });
        vela::AudioEngine::setBackend(&audio_);
        // Immediate means no test has to deliver cipher answers itself. The last test changes the
        // timing, and this call sets it back for whichever test follows.
        lanes::host::installHostCipher(lanes::host::AnswerTiming::Immediate);
    }

    // This also runs in the middle of a test, between the cases of a loop, so it must leave a
    // state from which SetUp can start again.
    void TearDown() override {
        GameManager::destroyInstanceForTesting();
        lanes::host::shutDownGame();
        vela::TextureCache::getInstance()->removeAllTextures();
        vela::TextureCache::clearAtlasKey();
        vela::Director::getInstance()->setOpenGLView(nullptr);
        vela::setLogSink({});
        // The error_code overload reports a failed removal here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The host's part: a view of the frame's size, then the application's two start-up calls.
    void launch(float width, float height) {
        lanes::host::prepareGame(app_, static_cast<int>(width), static_cast<int>(height));
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
    }

    // Where every node of the running scene stands: what an animation would change.
    static void positions(const vela::Node* node, std::vector<vela::Vec2>& out) {
        // A node is recorded before its children, in child order, so two lists can be compared
        // index by index as long as the tree has not changed.
        out.push_back(node->getPosition());
        for (const vela::Node* child : node->getChildren()) positions(child, out);
    }
    static std::vector<vela::Vec2> scenePositions() {
        std::vector<vela::Vec2> out;
        positions(vela::Director::getInstance()->getRunningScene(), out);
        return out;
    }
    // Positions are compared exactly, with no tolerance, because a stopped scene must not move at
    // all. A different length means that nodes were added or removed.
    static bool same(const std::vector<vela::Vec2>& a, const std::vector<vela::Vec2>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
        }
        return true;
    }

    // The game's data directory. Progress saved here survives a restart within one test, but not a
    // TearDown.
    fs::path dir_;
    // Lines pile up across TearDown and SetUp, so a test that indexes from 0 in a loop clears the
    // list first.
    std::vector<std::string> log_;
    vela::SilentAudioBackend audio_;
    GameApplication app_;
};

// A frame and what it gives: the artwork, its scale and the visible height in points.
struct FrameCase {
    float width, height;
    const char* directory;
    float scale;
    // The frame height scaled to a width of 320 points and rounded up: 480 x 800 gives 800 * 320 /
    // 480 = 533.3, so 534.
    float visibleHeight;
};

TEST_F(StartUp, ArtworkScaleAndVisibleSizeByFrame) {
    // A frame too flat for the layout is laid out in its centred portrait area: 2000 x 1000 has
    // 563 x 1000. Square and 4 : 5 frames hold the layout across their whole width.
    const FrameCase cases[] = {
        {320, 480, "iphone", 1, 480},   {480, 800, "ipad", 2, 534},    {750, 1334, "ipad", 2, 570},
        {1080, 1920, "ipadhd", 4, 569}, {2000, 1000, "ipad", 2, 569},  {640, 1335, "ipadhd", 4, 668},
        {320, 481, "ipad", 2, 481},     {640, 1136, "ipad", 2, 568},   {1080, 1080, "ipad", 2, 320},
        {1200, 1500, "ipadhd", 4, 400}, {1500, 1200, "ipad", 2, 569},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        log_.clear();
        launch(c.width, c.height);
        vela::Director* director = vela::Director::getInstance();
        EXPECT_EQ(director->getContentScaleFactor(), c.scale);
        EXPECT_EQ(vela::FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{c.directory});
        EXPECT_EQ(GameManager::getInstance()->getAssetDirectory(), c.directory);
        EXPECT_EQ(director->getVisibleSize().width, 320.0f);
        EXPECT_EQ(director->getVisibleSize().height, c.visibleHeight);
        EXPECT_EQ(director->getAnimationInterval(), 1.0 / 60.0);
        EXPECT_FALSE(director->isDisplayStats());

        // The three start-up lines, first and in order, exactly as written.
        char size[64];
        std::snprintf(size, sizeof size, "siz %f %f", c.width, c.height);
        char scale[64];
        std::snprintf(scale, sizeof scale, "ScaleFactor %f\n", c.scale);
        ASSERT_GE(log_.size(), 3u);
        EXPECT_EQ(log_[0], size);
        EXPECT_EQ(log_[1], scale);
        EXPECT_EQ(log_[2], std::string("SearchPath: ") + c.directory);

        // The whole key was there for the atlas, and the first scene plays level 0 of a new game.
        EXPECT_TRUE(vela::TextureCache::isAtlasKeyComplete());
        EXPECT_NE(vela::TextureCache::getInstance()->getTextureForKey("Tile.pvr.ccz"), nullptr);
        EXPECT_NE(dynamic_cast<GameScene*>(director->getRunningScene()), nullptr);
        EXPECT_EQ(GameManager::getInstance()->getCurLvlIdx(), 0);

        TearDown();
        SetUp();
    }
}

TEST_F(StartUp, ContextAttributesAndResourceRecords) {
    // All six values differ from the ones expected below, so the checks pass only if
    // initGLContextAttrs really sets each of them.
    vela::GLView::setGLContextAttrs(vela::GLContextAttrs{5, 6, 5, 0, 16, 0});
    app_.initGLContextAttrs();
    const vela::GLContextAttrs attrs = vela::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);

    // Exactly 1334 and exactly 480 keep the smaller artwork.
    EXPECT_STREQ(GameApplication::resourceForFrameHeight(1334).directory, "ipad");
    EXPECT_STREQ(GameApplication::resourceForFrameHeight(480).directory, "iphone");
    // Zero is the height of a view that has no size yet, which is what a launch without a host
    // view ends up with.
    EXPECT_STREQ(GameApplication::resourceForFrameHeight(0).directory, "iphone");
    EXPECT_EQ(GameApplication::contentScaleFactorFor(GameApplication::mediumResource), 2.0f);
}

TEST_F(StartUp, BackgroundStopsOnlyTheFrameLoop) {
    launch(640, 1136);
    vela::Director* director = vela::Director::getInstance();
    // Ten frames are a sixth of a second. The slide must still be under way here, or the last
    // position check of this test would find nothing moving.
    for (int i = 0; i < 10; ++i) director->step(1.0f / 60.0f);  // the board is sliding in
    vela::Scene* scene = director->getRunningScene();
    const std::vector<vela::Vec2> before = scenePositions();
    const double time = director->getTotalTime();
    const size_t sounds = vela::AudioEngine::getPlayingCount();

    app_.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    // A full second of steps while in the background: the scene, node positions, total time, sound
    // count and level must all come out as they were.
    for (int i = 0; i < 60; ++i) director->step(1.0f / 60.0f);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_TRUE(same(scenePositions(), before));
    EXPECT_EQ(director->getTotalTime(), time);
    EXPECT_EQ(vela::AudioEngine::getPlayingCount(), sounds);
    EXPECT_EQ(GameManager::getInstance()->getCurLvlIdx(), 0);

    app_.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    for (int i = 0; i < 10; ++i) director->step(1.0f / 60.0f);
    EXPECT_EQ(director->getRunningScene(), scene);
    // This also proves the earlier comparison meant something: the same nodes do move once frames
    // run again.
    EXPECT_FALSE(same(scenePositions(), before));  // the slide goes on where it stopped
    EXPECT_GT(director->getTotalTime(), time);
}

TEST_F(StartUp, TheFirstSceneOpensOnTheSavedLevel) {
    launch(640, 1136);
    GameManager* manager = GameManager::getInstance();
    // Levels 0 to 4 get status 2 and level 5 gets status 1 and becomes current. saveData comes
    // last so that the file holds all of these changes.
    for (int i = 0; i < 5; ++i) manager->setLevelStatus(i, 2);
    manager->setCurLvlIdx(5);
    manager->setLevelStatus(5, 1);
    manager->updateLastLevelIdx();
    manager->saveData();

    // The next start of the program, on the same data directory.
    GameManager::destroyInstanceForTesting();
    lanes::host::shutDownGame();
    vela::TextureCache::getInstance()->removeAllTextures();
    vela::TextureCache::clearAtlasKey();
    std::string error;
    ASSERT_TRUE(lanes::host::useGameFiles(std::string(std::getenv("LANES_BUILD_DIR")) + "/assets",
                                          dir_.string(), error));
    vela::AudioEngine::setBackend(&audio_);
    lanes::host::installHostCipher(lanes::host::AnswerTiming::Immediate);
    launch(640, 1136);
    // No frame is stepped after launch, so the saved level must already be current when start-up
    // returns.
    EXPECT_EQ(GameManager::getInstance()->getCurLvlIdx(), 5);
    EXPECT_EQ(GameManager::getInstance()->getLevelStatus(4), 2);
    EXPECT_NE(dynamic_cast<GameScene*>(vela::Director::getInstance()->getRunningScene()), nullptr);
}

// A turned or resized screen: the artwork, scale and visible size follow the new frame, and the
// scene is built again on the same level, as it would be at launch on that frame.
TEST_F(StartUp, ANewFrameLaysTheGameOutAgainOnTheSameLevel) {
    // The starting frame of 658 x 1170 is "ipad", so the cases cover a move to larger artwork, to
    // smaller artwork and to none. The first gives 2532 * 320 / 1170 = 692.5, rounded up to 693
    // points.
    const FrameCase cases[] = {
        {1170, 2532, "ipadhd", 4, 693},  // a landscape phone turned to portrait
        {320, 480, "iphone", 1, 480},
        {640, 1136, "ipad", 2, 568},  // the same class: only the layout changes
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        launch(658, 1170);  // "ipad"
        GameManager* manager = GameManager::getInstance();
        manager->setLevelStatus(0, 2);
        // Progress is changed after launch and without a saveData call, so the checks below show
        // that the manager keeps its state through the new layout.
        manager->setCurLvlIdx(3);
        vela::Director* director = vela::Director::getInstance();
        director->step(1.0f / 60.0f);
        // Kept only to compare addresses. It must not be dereferenced after the frame change, as
        // the old scene may be gone by then.
        vela::Scene* before = director->getRunningScene();

        app_.applicationDidChangeFrameSize(c.width, c.height);
        // The scene is checked one frame later, because a scene switch is completed by a director
        // step.
        director->step(1.0f / 60.0f);
        EXPECT_EQ(director->getOpenGLView()->getFrameSize().width, c.width);
        EXPECT_EQ(director->getContentScaleFactor(), c.scale);
        EXPECT_EQ(vela::FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{c.directory});
        EXPECT_EQ(manager->getAssetDirectory(), c.directory);
        EXPECT_EQ(director->getVisibleSize().height, c.visibleHeight);
        EXPECT_NE(vela::TextureCache::getInstance()->getTextureForKey("Tile.pvr.ccz"), nullptr);
        auto* scene = dynamic_cast<GameScene*>(director->getRunningScene());
        ASSERT_NE(scene, nullptr);
        EXPECT_NE(scene, before);
        EXPECT_EQ(manager->getCurLvlIdx(), 3);
        EXPECT_EQ(manager->getLevelStatus(0), 2);

        TearDown();
        SetUp();
    }
}

// A browser offline, its page turned: the artwork of the new frame's class was never fetched.
// The game takes the new frame with the artwork it has, drawn at the new size.
TEST_F(StartUp, ANewFrameWithoutItsArtworkKeepsTheArtworkAtHand) {
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets);
    for (const char* kept : {"iphone", "ipad"}) {
        fs::create_directory_symlink(fs::path(std::getenv("LANES_BUILD_DIR")) / "assets" / kept, assets / kept);
    }
    fs::create_directories(assets / "ipadhd");  // the class's folder, its files not fetched
    std::string error;
    ASSERT_TRUE(lanes::host::useGameFiles(assets.string(), (dir_ / "data").string(), error)) << error;
    launch(640, 1136);
    vela::Director* director = vela::Director::getInstance();
    director->step(1.0f / 60.0f);

    ASSERT_TRUE(lanes::host::changeFrameSize(1080, 1920));
    director->step(1.0f / 60.0f);
    EXPECT_EQ(vela::FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{"ipad"});
    EXPECT_EQ(director->getContentScaleFactor(), 2.0f);
    EXPECT_EQ(director->getOpenGLView()->getFrameSize().width, 1080.0f);
    EXPECT_EQ(director->getOpenGLView()->getDesignArea(), vela::Rect(0, 0, 1080, 1920)) << "not a strip";
    EXPECT_EQ(director->getVisibleSize().height, 569.0f);
    EXPECT_NE(std::find(log_.begin(), log_.end(), "SearchPath kept: ipad (no ipadhd artwork here)"), log_.end());
    auto* scene = dynamic_cast<GameScene*>(director->getRunningScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(vela::TextureCache::getInstance()->getTextureForKey("Tile.pvr.ccz"), nullptr);
}

// replaceScene leaves a switch pending until the next step. Until then changeFrameSize returns
// false and leaves the "ipad" search path alone, so the caller has to ask again; after one step
// the same call succeeds.
TEST_F(StartUp, ANewFrameWaitsForASceneSwitchUnderWay) {
    launch(640, 1136);
    vela::Director* director = vela::Director::getInstance();
    director->replaceScene(GameScene::createScene());
    EXPECT_FALSE(lanes::host::changeFrameSize(320, 480));
    EXPECT_EQ(vela::FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{"ipad"});
    director->step(1.0f / 60.0f);
    EXPECT_TRUE(lanes::host::changeFrameSize(320, 480));
    EXPECT_EQ(vela::FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{"iphone"});
    EXPECT_EQ(director->getOpenGLView()->getFrameSize().height, 480.0f);
}

// The view made by launch has a frame of 0 x 0, which shows in the first log line, and a height of
// 0 selects the "iphone" artwork. Start-up still has to reach a running scene.
TEST_F(StartUp, WithoutAViewLaunchMakesOne) {
    vela::Director::getInstance()->setOpenGLView(nullptr);
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    ASSERT_NE(vela::Director::getInstance()->getOpenGLView(), nullptr);
    ASSERT_GE(log_.size(), 3u);
    EXPECT_EQ(log_[0], "siz 0.000000 0.000000");
    EXPECT_EQ(log_[2], "SearchPath: iphone");
    EXPECT_NE(vela::Director::getInstance()->getRunningScene(), nullptr);
}

// This is a plain TEST, so no StartUp fixture and no app_ member compete for the application
// instance. The first pointer is not used again once the second instance exists.
TEST(GameApplicationInstance, ANewOneReplacesTheOld) {
    GameApplication* first = GameApplication::createInstance();
    EXPECT_EQ(vela::Application::getInstance(), first);
    GameApplication* second = GameApplication::createInstance();
    EXPECT_EQ(vela::Application::getInstance(), second);
    GameApplication::destroyInstance();
    EXPECT_EQ(vela::Application::getInstance(), nullptr);
}

}  // namespace

// The other timing of a late progress answer: it comes once the player has had the first scene.
// That scene stays; solving its board credits its own level (0), never the loaded current one.
TEST_F(StartUp, AProgressAnswerAfterInputWasOpenLeavesTheSceneAndCreditsItsLevel) {
    // The stored progress makes level 4 current with status 1, and gives levels 0 to 3 status 2.
    // Level 0 is therefore already at 2, and the telling check at the end is that level 4 still
    // has 1.
    auto sealed = lanes::host::encryptText(LANES_PROGRESS_KEY, "4,4,0#2,2,2,2,1");
    ASSERT_TRUE(sealed);
    const std::vector<uint8_t> file = progress::encodeFile(*sealed);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // launch reads the file.
    std::ofstream(dir_ / progress::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // This must come after SetUp, which chose Immediate, and before launch, which asks for the
    // progress to be decrypted.
    lanes::host::setAnswerTiming(lanes::host::AnswerTiming::NextFrame);
    launch(640, 960);
    vela::Director* director = vela::Director::getInstance();
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) director->step(1.0f / 60.0f);
    };
    auto* first = dynamic_cast<GameScene*>(director->getRunningScene());
    ASSERT_NE(first, nullptr);
    // At most 600 frames, or ten seconds, so a scene that never opens its input fails the next
    // check instead of hanging the test.
    for (int i = 0; i < 600 && !first->hasOpenedInput(); ++i) step(1);
    ASSERT_TRUE(first->hasOpenedInput());
    // Exactly one answer is waiting, the one for the loaded progress. Delivering it only now puts
    // it after the opening of input, which is the case under test.
    ASSERT_EQ(lanes::host::deliverPendingAnswers(), 1);
    // Two frames give a scene switch time to show, had the late answer asked for one.
    step(2);
    GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm->getCurLvlIdx(), 4);
    ASSERT_EQ(director->getRunningScene(), first);
    EXPECT_EQ(first->getLevelIdx(), 0);

    auto* view = director->getOpenGLView();
    for (int m = 0; m < levelTable[0].moveCount; ++m) {
        // The tile's place is looked up again for every move and raised by the layout's dotLift,
        // still in design points.
        const vela::Vec2 design = first->getTilePositionForIndex(levelTable[0].moves[m]) +
                                  vela::Vec2(0, static_cast<float>(first->getLayout().dotLift));
        const vela::Vec2 p = view->getDesignToFrame().apply(design);
        // Touches count y from the top while the converted point counts from the bottom, hence the
        // subtraction from the frame height: a point at 200 is touched at 760.
        director->handleTouchBegin(0, p.x, 960 - p.y);
        step(1);
        director->handleTouchEnd(0, p.x, 960 - p.y);
        // Forty frames, two thirds of a second, let one move play out before the next touch
        // begins.
        step(40);
    }
    ASSERT_TRUE(first->isFinished());
    // With NextFrame timing, answers asked for while the board was played wait until they are
    // delivered here.
    lanes::host::deliverPendingAnswers();
    EXPECT_EQ(gm->getLevelStatus(0), 2);
    EXPECT_EQ(gm->getLevelStatus(4), 1) << "level 4 credited for level 0's board";
    EXPECT_EQ(gm->getLastLevelIdx(), 4);
}
