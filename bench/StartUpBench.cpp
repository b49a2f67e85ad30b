// The game's launch on real assets, without GL: the manager with its settings and progress,
// the four sprite sheets (deciphering and decoding the tile atlas), and the first play scene.
// The host's share of start-up (window, GL driver) comes on top; lanes logs the whole.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game/app/GameApplication.h"
#include "game/board/Tables.h"
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "hosts/common/GameHost.h"
#include "hosts/common/HostCipher.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/audio/AudioEngine.h"
#include "vela/audio/SilentAudioBackend.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/platform/GLView.h"
#include "vela/render/TextureCache.h"

namespace {

void forgetLaunch() {
    GameManager::destroyInstanceForTesting();
    vela::Director::getInstance()->reset();
    vela::SpriteFrameCache::getInstance()->removeSpriteFrames();
    vela::TextureCache::getInstance()->removeAllTextures();
    vela::TextureCache::clearAtlasKey();
}

// The game's files in a fresh folder, silent sound and the native cipher, as a host sets them up
// before the launch; all of it undone at the end of the benchmark.
struct BenchGame {
    BenchGame() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanes-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        if (!lanes::host::useGameFiles(lanes::host::findBuiltAssets(), dir, error)) return;
        vela::setLogSink([](const std::string&) {});
        vela::AudioEngine::setBackend(&audio);
        lanes::host::installHostCipher(lanes::host::AnswerTiming::Immediate);
        app.emplace();
    }
    ~BenchGame() {
        if (error.empty()) {
            lanes::host::shutDownGame();
            vela::Director::getInstance()->setOpenGLView(nullptr);
            GameManager::destroyInstanceForTesting();
            vela::setLogSink({});
        }
        std::filesystem::remove_all(dir);
    }

    std::string dir;
    std::string error;  // the files could not be used; nothing else was set up
    vela::SilentAudioBackend audio;
    std::optional<GameApplication> app;  // made once the files, sound and cipher are there
};

// Frame height as the argument: 480 "iphone", 1136 "ipad", 1920 "ipadhd".
void BM_GameLaunch(benchmark::State& state) {
    const float height = static_cast<float>(state.range(0));
    const float width = height * 9.0f / 16.0f;
    BenchGame game;
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    GameApplication& app = *game.app;
    for (auto _ : state) {
        lanes::host::prepareGame(app, static_cast<int>(width), static_cast<int>(height));
        if (!app.applicationDidFinishLaunching()) state.SkipWithError("launch failed");
        state.PauseTiming();
        forgetLaunch();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameLaunch)->Arg(480)->Arg(1136)->Arg(1920)->Unit(benchmark::kMillisecond);

// A turned screen in the middle of level 59 (one move made), there and back: the scene built
// again for the new frame and given back its board, and the frame that shows it. Argument 0:
// 1080 x 1920 and 1440 x 1920, one artwork class; 1: 1080 x 1920 and 1920 x 1080, where the
// sheets of the other class load each time.
void BM_FrameChange(benchmark::State& state) {
    const bool otherClass = state.range(0) != 0;
    BenchGame game;
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    GameApplication& app = *game.app;
    lanes::host::prepareGame(app, 1080, 1920);
    if (!app.applicationDidFinishLaunching()) state.SkipWithError("launch failed");
    vela::Director* director = vela::Director::getInstance();
    GameManager::getInstance()->setCurLvlIdx(59);
    director->replaceScene(GameScene::createScene());
    for (int i = 0; i < 180; ++i) director->step(1.0f / 60.0f);
    auto* scene = dynamic_cast<GameScene*>(director->getRunningScene());
    const int tile = levelTable[59].moves[0];
    if (!scene || !scene->getBoard().canMove(tile)) {
        state.SkipWithError("level 59 did not open");
        return;
    }
    // The first move of its solution, tapped where the player sees the block.
    const vela::Vec2 face = scene->getTilePositionForIndex(tile) + vela::Vec2(0, scene->getLayout().dotLift);
    const vela::Vec2 at = director->getOpenGLView()->getDesignToFrame().apply(face);
    lanes::host::touchGame(lanes::host::TouchPhase::Began, 0, at.x, 1920 - at.y);
    director->step(1.0f / 60.0f);
    lanes::host::touchGame(lanes::host::TouchPhase::Ended, 0, at.x, 1920 - at.y);
    for (int i = 0; i < 30; ++i) director->step(1.0f / 60.0f);
    if (scene->getBoard().moveHistory.size() != 1) state.SkipWithError("the move did not happen");
    const int sizes[2][2] = {{1080, 1920}, {otherClass ? 1920 : 1440, otherClass ? 1080 : 1920}};
    int turn = 0;
    for (auto _ : state) {
        turn ^= 1;
        if (!lanes::host::changeFrameSize(sizes[turn][0], sizes[turn][1])) state.SkipWithError("refused");
        director->step(1.0f / 60.0f);
        vela::AutoreleasePool::clear();
    }
}
BENCHMARK(BM_FrameChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The launch's measure of how flat a frame the layout takes (every level's board against the
// HUD, every tutorial text), on the loaded sheets and font.
void BM_LeastFittingHeight(benchmark::State& state) {
    BenchGame game;
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    GameApplication& app = *game.app;
    lanes::host::prepareGame(app, 1080, 1920);
    if (!app.applicationDidFinishLaunching()) state.SkipWithError("launch failed");
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameScene::getLeastFittingHeight());
        vela::AutoreleasePool::clear();
    }
}
BENCHMARK(BM_LeastFittingHeight)->Unit(benchmark::kMillisecond);

}  // namespace
