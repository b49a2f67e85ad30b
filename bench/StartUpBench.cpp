// The game's launch on real assets, without GL: the manager with its settings and progress,
// the four sprite sheets (deciphering and decoding the tile atlas), and the first play scene.
// The host's share of start-up (window, GL driver) comes on top; lanes logs the whole.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/app/GameApplication.h"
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

// Frame height as the argument: 480 "iphone", 1136 "ipad", 1920 "ipadhd".
void BM_GameLaunch(benchmark::State& state) {
    const float height = static_cast<float>(state.range(0));
    const float width = height * 9.0f / 16.0f;
    std::string pattern = (std::filesystem::temp_directory_path() / "lanes-bench-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    std::string error;
    if (!lanes::host::useGameFiles(lanes::host::findBuiltAssets(), dir, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    vela::setLogSink([](const std::string&) {});
    vela::SilentAudioBackend audio;
    vela::AudioEngine::setBackend(&audio);
    lanes::host::installHostCipher(lanes::host::AnswerTiming::Immediate);
    GameApplication app;
    for (auto _ : state) {
        lanes::host::prepareGame(app, static_cast<int>(width), static_cast<int>(height));
        if (!app.applicationDidFinishLaunching()) state.SkipWithError("launch failed");
        state.PauseTiming();
        forgetLaunch();
        state.ResumeTiming();
    }
    lanes::host::shutDownGame();
    vela::Director::getInstance()->setOpenGLView(nullptr);
    vela::setLogSink({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameLaunch)->Arg(480)->Arg(1136)->Arg(1920)->Unit(benchmark::kMillisecond);

}  // namespace
