// What the frame benchmarks share: a renderer at the driver boundary that counts the draw calls
// the GL renderer would issue, and the timed loop of director steps with its counters.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "AllocCounter.h"
#include "vela/base/Director.h"
#include "vela/render/DrawList.h"

namespace lanes_bench {

// One draw call per run of the same texture; solid quads join the run they sit in.
class BatchCounter : public vela::Renderer {
  public:
    void render(const vela::DrawList& list) override {
        int runs = 0;
        const vela::Texture2D* current = nullptr;
        for (const vela::Quad& q : list.quads()) {
            if (!q.texture || q.texture == current) continue;
            current = q.texture;
            ++runs;
        }
        if (runs == 0 && !list.quads().empty()) runs = 1;
        _drawCalls = runs;
        _quads = list.quads().size();
    }
    int lastDrawCalls() const override { return _drawCalls; }
    size_t lastQuads() const { return _quads; }

  private:
    int _drawCalls = 0;
    size_t _quads = 0;
};

// Times one 1/60 s director step per iteration, each one drawn, then sets "draw_calls" and "quads" of the
// last frame and "allocs" per frame.
inline void timeDirectorFrames(benchmark::State& state, vela::Director* director,
                               const BatchCounter& renderer) {
    const uint64_t allocsBefore = allocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        // Drawn as a moving screen's frame is: a still one would skip the visit altogether.
        director->setNeedsRedraw();
        director->step(1.0f / 60.0f);
        ++frames;
    }
    const uint64_t allocs = allocCount() - allocsBefore;
    state.counters["draw_calls"] = renderer.lastDrawCalls();
    state.counters["allocs"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["quads"] = static_cast<double>(renderer.lastQuads());
}

}  // namespace lanes_bench
