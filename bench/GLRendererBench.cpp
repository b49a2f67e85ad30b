// The GL renderer on the offscreen target: a frame shaped like the play scene (colour
// layers, a tile sheet's sprites, buttons of a second sheet with labels from a glyph atlas) at the default
// phone frame.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "vela/base/Ref.h"
#include "vela/gl/GLRenderer.h"
#include "vela/gl/OffscreenTarget.h"
#include "vela/render/Texture2D.h"

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 1136;

vela::Quad quad(float x, float y, float w, float h, vela::Color4B color, const vela::Texture2D* texture) {
    vela::Quad q{};
    q.corners[0] = {x, y, 0.0f, 1.0f, color};
    q.corners[1] = {x + w, y, 0.25f, 1.0f, color};
    q.corners[2] = {x + w, y + h, 0.25f, 0.75f, color};
    q.corners[3] = {x, y + h, 0.0f, 0.75f, color};
    q.texture = texture;
    return q;
}

vela::Texture2D* makeTexture(int size, const char* name) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<uint8_t>(i * 7);
        rgba[i + 1] = static_cast<uint8_t>(i * 3);
        rgba[i + 2] = 200;
        rgba[i + 3] = static_cast<uint8_t>(i % 256);
    }
    auto* texture = vela::Texture2D::createWithRGBA(rgba.data(), size, size, name);
    texture->retain();
    return texture;
}

struct Fixture {
    std::unique_ptr<vela::OffscreenTarget> target;
    vela::GLRenderer renderer;
    vela::DrawList list;
    vela::Texture2D* tiles = nullptr;
    vela::Texture2D* glyphs = nullptr;
    vela::Texture2D* ui = nullptr;

    bool setUp(benchmark::State& state) {
        std::string error;
        target = vela::OffscreenTarget::create(kFrameWidth, kFrameHeight, vela::GLContextAttrs{}, error);
        if (!target || !renderer.init(error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        tiles = makeTexture(1024, "tiles");
        glyphs = makeTexture(512, "glyphs");
        ui = makeTexture(256, "ui");
        list.frameWidth = kFrameWidth;
        list.frameHeight = kFrameHeight;
        // 10 colour layers, 270 tile sprites, and 30 buttons: a base sprite of another sheet
        // with a label of 8 glyphs on it, so that the two textures alternate in draw order.
        for (int i = 0; i < 10; ++i) list.add(quad(0, i * 113.0f, 640, 113, {30, 60, 90, 255}, nullptr));
        for (int i = 0; i < 270; ++i) {
            list.add(quad((i % 10) * 64.0f, (i / 10) * 36.0f, 64, 64, {255, 200, 150, 255}, tiles));
        }
        for (int button = 0; button < 30; ++button) {
            const float x = (button % 3) * 210.0f;
            const float y = 40.0f + (button / 3) * 100.0f;
            list.add(quad(x, y, 200, 60, {120, 160, 200, 255}, ui));
            for (int g = 0; g < 8; ++g)
                list.add(quad(x + 20 + g * 18, y + 18, 16, 24, {255, 255, 255, 255}, glyphs));
        }
        return true;
    }
    ~Fixture() {
        if (tiles) tiles->release();
        if (glyphs) glyphs->release();
        if (ui) ui->release();
        vela::AutoreleasePool::clear();
    }
};

// One frame drawn and finished, so the rasteriser's work is in the figure.
void BM_GLRenderFrame(benchmark::State& state) {
    Fixture f;
    if (!f.setUp(state)) return;
    // Textures uploaded and the driver's shader variants built (the software rasteriser makes some
    // only after a few frames).
    for (int warm = 0; warm < 8; ++warm) {
        f.renderer.render(f.list);
        glFinish();
    }
    const uint64_t allocsBefore = lanes_bench::allocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        f.renderer.render(f.list);
        glFinish();
        ++frames;
    }
    const uint64_t allocs = lanes_bench::allocCount() - allocsBefore;
    state.counters["allocs"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["draw_calls"] = f.renderer.lastDrawCalls();
    state.counters["quads"] = static_cast<double>(f.list.quads().size());
}
BENCHMARK(BM_GLRenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A screenshot's read-back of the whole frame, flipped to top row first.
void BM_OffscreenReadPixels(benchmark::State& state) {
    Fixture f;
    if (!f.setUp(state)) return;
    f.renderer.render(f.list);
    std::vector<uint8_t> rgba;
    for (auto _ : state) {
        f.target->readPixels(rgba);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_OffscreenReadPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
