// The GL cost of a frame at 1080 x 1920 on the offscreen target, each iteration finished with
// glFinish so that the rasteriser's work counts: the floor (the target cleared, nothing drawn)
// and level 59's play scene on the built assets, its entrance over, drawn through the GL renderer.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "PlayBench.h"
#include "game/scenes/GameScene.h"
#include "vela/gl/GLRenderer.h"
#include "vela/gl/OffscreenTarget.h"
#include "vela/vela.h"

namespace {

std::unique_ptr<vela::OffscreenTarget> makeTarget(int width, int height, benchmark::State& state) {
    std::string error;
    auto target = vela::OffscreenTarget::create(width, height, vela::GLContextAttrs{}, &error);
    if (!target) state.SkipWithError(error.c_str());
    return target;
}

int frameHeightFor(int width) {
    return width * 16 / 9;
}

void BM_GLFloor(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = frameHeightFor(width);
    auto target = makeTarget(width, height, state);
    if (!target) return;
    const uint64_t allocsBefore = lanes_bench::allocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        glViewport(0, 0, width, height);
        glClearColor(0.9f, 0.95f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        ++frames;
    }
    state.counters["draw_calls"] = 0;
    state.counters["allocs"] =
        frames ? static_cast<double>(lanes_bench::allocCount() - allocsBefore) / frames : 0.0;
}
BENCHMARK(BM_GLFloor)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GLPlayFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = frameHeightFor(width);
    auto target = makeTarget(width, height, state);
    if (!target) return;
    lanes_bench::PlayBench bench(width, height);
    if (!bench.realAssets) {
        state.SkipWithError("no built assets beside lanes-bench (build lanes-assets)");
        return;
    }
    vela::GLRenderer renderer;
    std::string error;
    if (!renderer.init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    vela::Director* director = vela::Director::getInstance();
    director->runWithScene(GameScene::createScene());
    // The entrance (0.3 + 0.6 + 0.5 + 0.4 s) is over; textures uploaded, and the driver has built
    // its shader variants (the software rasteriser makes some only after a few frames).
    for (int i = 0; i < 180; ++i) director->step(1.0f / 60.0f);
    for (int warm = 0; warm < 8; ++warm) {
        director->drawScene();
        renderer.render(director->getDrawList());
        glFinish();
    }
    const uint64_t allocsBefore = lanes_bench::allocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        director->drawScene();
        renderer.render(director->getDrawList());
        glFinish();
        ++frames;
    }
    const uint64_t allocs = lanes_bench::allocCount() - allocsBefore;
    state.counters["draw_calls"] = renderer.lastDrawCalls();
    state.counters["allocs"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["quads"] = static_cast<double>(director->getDrawList().quads().size());
}
BENCHMARK(BM_GLPlayFrame)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
