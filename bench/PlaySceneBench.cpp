// The play scene on the largest level (59) at 1080 x 1920: one idle frame (scheduler and
// actions, visit into the draw list, batching into runs of one texture), and the build of the
// scene. Its GL frame is BM_GLPlayFrame (GLPlayFrameBench.cpp).
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "PlayBench.h"
#include "game/scenes/GameScene.h"
#include "vela/vela.h"

namespace {

using lanes_bench::PlayBench;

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

}  // namespace
