// The atlas container through the real tag. The input is what a sealed file holds before it is
// enciphered: width, height (4 bytes each, little-endian), then the zlib body. It is sealed with
// the key, as the build seals a real atlas, so every header the fuzzer makes gets past the tag
// and reaches the size checks and the inflater. Its bytes as they stand are tried too (refused).
#include <cstdint>

#include "FuzzSupport.h"
#include "vela/image/AtlasCipher.h"

namespace {
const vela::atlas::Key kKey{{LANES_ATLAS_KEY_0, LANES_ATLAS_KEY_1, LANES_ATLAS_KEY_2, LANES_ATLAS_KEY_3}};
uint32_t get32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::string error;
    const std::vector<uint8_t> raw(data, data + size);
    if (vela::atlas::decode(raw, kKey, rgba, width, height, error)) {
        FUZZ_CHECK(rgba.size() == static_cast<size_t>(width) * height * 4);
    }
    if (size < 8) return 0;
    const std::vector<uint8_t> body(data + 8, data + size);
    const std::vector<uint8_t> file = vela::atlas::seal(get32(data), get32(data + 4), body, kKey);
    if (!vela::atlas::decode(file, kKey, rgba, width, height, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(width >= 1 && height >= 1);
    FUZZ_CHECK(static_cast<uint32_t>(width) <= vela::atlas::kMaxSide &&
               static_cast<uint32_t>(height) <= vela::atlas::kMaxSide);
    FUZZ_CHECK(rgba.size() == static_cast<size_t>(width) * height * 4);
    // What was read seals and reads back to the same pixels (small images: packing at the best
    // compression is slow, and the large ones take the same path).
    if (rgba.size() > 64 * 1024) return 0;
    const std::vector<uint8_t> again = vela::atlas::encode(rgba.data(), width, height, kKey);
    std::vector<uint8_t> back;
    int w2 = 0, h2 = 0;
    FUZZ_CHECK(vela::atlas::decode(again, kKey, back, w2, h2, error));
    FUZZ_CHECK(back == rgba && w2 == width && h2 == height);
    return 0;
}
