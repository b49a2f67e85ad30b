// Opening the enciphered tile atlas is on the start-up path (ipadhd: 1024 x 1024).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "vela/image/AtlasCipher.h"

namespace {

// Light grey diamonds on transparency, shaped like a sheet of block frames.
std::vector<uint8_t> atlasLikeImage(int side) {
    // Zero-filled, so the pixels the loop skips stay fully transparent.
    std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4, 0);
    const int cell = side / 4;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // dy counts double, so each diamond is half as tall as it is wide: at side 256 a cell
            // is 64, and the shape reaches under 32 pixels sideways from its centre but under 16
            // up or down.
            const int dx = std::abs(x % cell - cell / 2), dy = std::abs(y % cell - cell / 2) * 2;
            if (dx + dy >= cell / 2) continue;
            uint8_t* p = &px[(static_cast<size_t>(y) * side + x) * 4];
            // The remainder is at most 55, so the grey runs from 200 to 255 and fits the byte.
            p[0] = p[1] = p[2] = static_cast<uint8_t>(200 + (x + y) % 56);
            p[3] = 255;
        }
    }
    return px;
}

const vela::atlas::Key kKey{{0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u}};

void BM_AtlasDecode(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    // The temporary image lives until encode returns, so its data pointer is good for the whole
    // call.
    const auto file = vela::atlas::encode(atlasLikeImage(side).data(), side, side, kKey);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(vela::atlas::decode(file, kKey, rgba, w, h, error));
    }
    // Counts decoded RGBA bytes, not file bytes: 4194304 an iteration at side 1024. The cast comes
    // first because 512 such iterations would already overflow an int.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * side * side * 4);
}
BENCHMARK(BM_AtlasDecode)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_AtlasWrongKeyRefused(benchmark::State& state) {
    const auto file = vela::atlas::encode(atlasLikeImage(1024).data(), 1024, 1024, kKey);
    vela::atlas::Key wrong = kKey;
    // One flipped bit makes the last part 0x44444445; the other three still match the key used to
    // encode.
    wrong.part[3] ^= 1;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(vela::atlas::decode(file, wrong, rgba, w, h, error));
}
BENCHMARK(BM_AtlasWrongKeyRefused)->Unit(benchmark::kMicrosecond);

}  // namespace
