// The play scene on the largest level (59) at 1080 x 1920: one idle frame (scheduler and
// actions, visit into the draw list, batching into runs of one texture), and the build of the
// scene. Uses the generated sheets and font beside the program when they are there (as a
// release build has them), and small stand-in sheets otherwise.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game/app/GameAssets.h"
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "vela/gl/GLRenderer.h"
#include "vela/gl/OffscreenTarget.h"
#include "vela/vela.h"

namespace {

namespace fs = std::filesystem;

// The assets folder of the build this program belongs to, or "".
std::string builtAssets() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    const fs::path assets = exe.parent_path().parent_path() / "assets";
    return fs::exists(assets / "ipadhd" / "UI.plist", ec) ? assets.string() : "";
}

void standInSheets() {
    for (const char* sheetName : {"board", "hud"}) {
        std::vector<uint8_t> rgba(64 * 64 * 4, 255);
        vela::Texture2D* texture = vela::Texture2D::createWithRGBA(rgba.data(), 64, 64, sheetName);
        const bool board = std::string(sheetName) == "board";
        std::vector<std::string> names;
        if (board) {
            names = {"Tile.png", "TileFlat.png", "Border.png"};
            for (int i = 0; i <= 4; ++i) names.push_back("Dot" + std::to_string(i) + ".png");
        } else {
            names = {"ButtonBase.png", "ButtonBaseFull.png", "ButtonBaseShort.png"};
        }
        for (const std::string& name : names) {
            vela::SpriteFrameCache::getInstance()->addSpriteFrame(
                vela::SpriteFrame::create(texture, vela::Rect(0, 0, 16, 16), false, vela::Vec2(),
                                          vela::Size(16, 16)),
                name);
        }
    }
}

struct PlayBench {
    vela::GLView* view = nullptr;
    std::string dataDir;
    bool realAssets = false;

    PlayBench() {
        vela::Director* director = vela::Director::getInstance();
        director->reset();
        vela::setLogSink([](const std::string&) {});
        std::string pattern = (fs::temp_directory_path() / "lanes-bench-play-XXXXXX").string();
        dataDir = mkdtemp(pattern.data());
        vela::FileUtils* files = vela::FileUtils::getInstance();
        files->reset();
        files->setWritablePath(dataDir);
        vela::UserDefault::getInstance()->setFilePath(dataDir + "/settings.txt");
        view = vela::GLView::createWithFrameSize("bench", vela::Size(1080, 1920));
        view->retain();
        view->setDesignResolutionSize(320, 480, vela::ResolutionPolicy::FIXED_WIDTH);
        director->setOpenGLView(view);

        const std::string assets = builtAssets();
        realAssets = !assets.empty();
        if (realAssets) {
            files->setDefaultResourceRootPath(assets);
            files->setSearchPaths({"ipadhd"});
            director->setContentScaleFactor(4);
            supplyAtlasKeyPart(0);
        }
        GameManager* gm = GameManager::getInstance();
        if (realAssets) {
            supplyAtlasKeyPart(1);
            loadAssets();
        } else {
            standInSheets();
        }
        gm->setIsMusicOn(false);
        gm->setIsSoundOn(false);
        gm->setCurLvlIdx(59);
    }

    ~PlayBench() {
        GameManager::destroyInstanceForTesting();
        vela::Director* director = vela::Director::getInstance();
        director->setRenderer(nullptr);
        director->reset();
        vela::UserDefault::getInstance()->reset();
        vela::FileUtils::getInstance()->reset();
        vela::AutoreleasePool::clear();
        director->setOpenGLView(nullptr);
        view->release();
        vela::setLogSink({});
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
    }
};

void BM_PlayFrame(benchmark::State& state) {
    PlayBench bench;
    vela::Director* director = vela::Director::getInstance();
    lanes_bench::BatchCounter renderer;
    director->setRenderer(&renderer);
    director->runWithScene(GameScene::createScene());
    // The entrance (0.3 + 0.6 + 0.5 + 0.4 s) is over and every cache is warm.
    for (int i = 0; i < 180; ++i) director->step(1.0f / 60.0f);

    lanes_bench::timeDirectorFrames(state, director, renderer);
    state.counters["real_assets"] = bench.realAssets ? 1 : 0;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

void BM_GameSceneBuild(benchmark::State& state) {
    PlayBench bench;
    // Warm the glyph atlases and sheets the way the first scene of a run does.
    GameScene::createScene();
    vela::AutoreleasePool::clear();
    for (auto _ : state) {
        vela::Scene* scene = GameScene::createScene();
        benchmark::DoNotOptimize(scene);
        vela::AutoreleasePool::clear();
    }
    state.counters["real_assets"] = bench.realAssets ? 1 : 0;
}
BENCHMARK(BM_GameSceneBuild)->Unit(benchmark::kMicrosecond);

// The same idle scene drawn through the GL renderer on the offscreen target at 1080 x 1920: the
// visit into the draw list, batching, upload and the rasteriser's work (finished each frame).
void BM_PlaySceneGLFrame(benchmark::State& state) {
    PlayBench bench;
    vela::Director* director = vela::Director::getInstance();
    std::string error;
    auto target = vela::OffscreenTarget::create(1080, 1920, vela::GLContextAttrs{}, &error);
    vela::GLRenderer renderer;
    if (!target || !renderer.init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    director->runWithScene(GameScene::createScene());
    for (int i = 0; i < 180; ++i) director->step(1.0f / 60.0f);
    for (int warm = 0; warm < 3; ++warm) {
        director->drawScene();
        renderer.render(director->getDrawList());
        glFinish();
    }
    for (auto _ : state) {
        director->drawScene();
        renderer.render(director->getDrawList());
        glFinish();
    }
    state.counters["draw_calls"] = renderer.lastDrawCalls();
    state.counters["quads"] = static_cast<double>(director->getDrawList().quads().size());
    state.counters["real_assets"] = bench.realAssets ? 1 : 0;
}
BENCHMARK(BM_PlaySceneGLFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
