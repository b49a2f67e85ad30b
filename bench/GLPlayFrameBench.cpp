// The GL cost of a frame at 1080 x 1920 on the offscreen target, each iteration finished with
// glFinish so that the rasteriser's work counts: the floor (the target cleared, nothing drawn)
// and level 59's play scene on the built assets, its entrance over, drawn through the GL renderer:
// whole, and the frame in the middle of a slide drawn only where it differs from the one before.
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
    auto target = vela::OffscreenTarget::create(width, height, vela::GLContextAttrs{}, error);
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
    if (!renderer.init(error)) {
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

// The middle frame of level 59's first move as a host that keeps its buffer draws it: the director
// steps the slide with the renderer drawing every frame, and the frame halfway is then drawn again
// and again over its own pixels, which outside its damage are the frame before's (the same work
// as drawing it over that frame). damaged_px: the pixels of its damaged boxes.
void BM_GLSlideFrame(benchmark::State& state) {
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
    if (!renderer.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    vela::Director* director = vela::Director::getInstance();
    director->setBufferKept(true);
    director->setRenderer(&renderer);
    director->runWithScene(GameScene::createScene());
    for (int i = 0; i < 180; ++i) director->step(1.0f / 60.0f);
    auto* scene = dynamic_cast<GameScene*>(director->getRunningScene());
    if (!scene) {
        state.SkipWithError("no play scene");
        return;
    }

    // The first move of the level's solution, tapped on its block's face.
    const vela::Vec2 face = scene->getTilePositionForIndex(scene->getLevelData().moves[0]) +
                            vela::Vec2(0, static_cast<float>(scene->getLayout().dotLift));
    const vela::Vec2 pixel = bench.view->getDesignToFrame().apply(face);
    director->handleTouchBegin(0, pixel.x, static_cast<float>(height) - pixel.y);
    director->step(1.0f / 60.0f);
    director->handleTouchEnd(0, pixel.x, static_cast<float>(height) - pixel.y);
    // The slide takes 0.22 s, some 13 frames from the release: halfway is the 7th.
    for (int i = 0; i < 7; ++i) director->step(1.0f / 60.0f);
    vela::DrawList frame = director->getDrawList();
    director->setRenderer(nullptr);
    if (frame.damage.whole || frame.damage.boxes.empty()) {
        state.SkipWithError("the frame halfway through the slide has no partial damage");
        return;
    }
    for (int warm = 0; warm < 8; ++warm) {
        ++frame.serial;
        renderer.render(frame);
        glFinish();
    }
    const uint64_t allocsBefore = lanes_bench::allocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        ++frame.serial;  // follows the frame drawn last, as the next frame of a host does
        renderer.render(frame);
        glFinish();
        ++frames;
    }
    const uint64_t allocs = lanes_bench::allocCount() - allocsBefore;
    state.counters["draw_calls"] = renderer.lastDrawCalls();
    state.counters["damaged_px"] = static_cast<double>(renderer.lastDamagedPixels());
    state.counters["allocs"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["quads"] = static_cast<double>(frame.quads().size());
    director->setBufferKept(false);
}
BENCHMARK(BM_GLSlideFrame)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
