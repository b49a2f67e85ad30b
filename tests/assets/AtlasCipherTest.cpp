/*
 * Checks the atlas encoder and decoder against each other in memory, with one fixed key and no
 * files. Generated pixels are encoded, then decoded whole, with a slightly wrong key, or after
 * damage to the bytes. A refusal shows as an empty result from encode, and as false with a message
 * from decode.
 */
#include "vela/image/AtlasCipher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using vela::atlas::Key;

constexpr Key kKey{{0x01234567u, 0x89abcdefu, 0xfedcba98u, 0x76543210u}};

// A small image with both flat areas (which deflate well) and noise (which does not).
std::vector<uint8_t> sampleImage(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    uint32_t s = 12345;
    for (size_t i = 0; i < px.size(); ++i) {
        s = s * 1103515245u + 12345u;
        px[i] = (i / 4) % 7 < 3 ? static_cast<uint8_t>(s >> 24) : static_cast<uint8_t>(i & 0xf0);
    }
    return px;
}

TEST(AtlasCipher, RoundTripKeepsEveryPixelAndIsReproducible) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 5}, std::pair{64, 33}}) {
        const auto px = sampleImage(w, h);
        const auto file = vela::atlas::encode(px.data(), w, h, kKey);
        ASSERT_FALSE(file.empty());
        // Equal input must give equal bytes, so a nonce drawn at random for each call would fail
        // here.
        EXPECT_EQ(file, vela::atlas::encode(px.data(), w, h, kKey));
        std::vector<uint8_t> out;
        int ow = 0, oh = 0;
        std::string error;
        ASSERT_TRUE(vela::atlas::decode(file, kKey, out, ow, oh, error)) << error;
        EXPECT_EQ(ow, w);
        EXPECT_EQ(oh, h);
        EXPECT_EQ(out, px);
    }
}

TEST(AtlasCipher, BodyIsNotPlainDeflate) {
    // A deflated all-white image would show long runs of equal bytes; enciphered it must not.
    std::vector<uint8_t> white(256 * 256 * 4, 0xff);
    const auto file = vela::atlas::encode(white.data(), 256, 256, kKey);
    // Guards the fixed offsets read below.
    ASSERT_GT(file.size(), 40u);
    EXPECT_NE(file[24], 0x78);  // zlib header byte
    int same = 0;
    for (size_t i = 25; i + 8 < file.size(); ++i) same += file[i] == file[i - 1];
    // Evenly spread bytes would match their neighbour about once in 256, so one in 16 leaves wide
    // room for chance.
    EXPECT_LT(same, static_cast<int>(file.size() / 16));
}

TEST(AtlasCipher, WrongKeyIsRefusedWithoutTouchingTheOutput) {
    const auto px = sampleImage(16, 16);
    const auto file = vela::atlas::encode(px.data(), 16, 16, kKey);
    for (int part = 0; part < 4; ++part) {
        Key wrong = kKey;
        // One flipped bit in each part in turn shows that all four parts count.
        wrong.part[part] ^= 0x00010000u;
        // Marker values, so that any write before the refusal shows.
        std::vector<uint8_t> out{1, 2, 3};
        int w = -1, h = -1;
        std::string error;
        EXPECT_FALSE(vela::atlas::decode(file, wrong, out, w, h, error)) << "part " << part;
        EXPECT_NE(error.find("key"), std::string::npos) << error;
        EXPECT_EQ(error.find("89abcdef"), std::string::npos);
        EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(w, -1);
    }
}

TEST(AtlasCipher, DamagedFilesAreRefused) {
    const auto px = sampleImage(20, 10);
    const auto good = vela::atlas::encode(px.data(), 20, 10, kKey);
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back({});                                  // empty
    bad.emplace_back(good.begin(), good.begin() + 20);  // header cut short
    bad.emplace_back(good.begin(), good.end() - 1);     // tag cut short
    auto extra = good;
    extra.push_back(0);  // trailing byte
    bad.push_back(extra);
    for (size_t at : {size_t{0}, size_t{5}, size_t{13}, size_t{30}, good.size() - 1}) {
        // Each case damages a fresh copy, so it carries a single flipped bit.
        auto flipped = good;
        flipped[at] ^= 0x40;  // magic, size, nonce, body, tag
        bad.push_back(flipped);
    }
    for (size_t i = 0; i < bad.size(); ++i) {
        std::vector<uint8_t> out;
        int w = 0, h = 0;
        std::string error;
        EXPECT_FALSE(vela::atlas::decode(bad[i], kKey, out, w, h, error)) << "case " << i;
        EXPECT_FALSE(error.empty()) << "case " << i;
    }
}

TEST(AtlasCipher, EncodeRefusesBadImages) {
    const auto px = sampleImage(2, 2);
    // The pixels are valid for 2 x 2, so in the next two calls only the size can cause the
    // refusal.
    EXPECT_TRUE(vela::atlas::encode(nullptr, 2, 2, kKey).empty());
    EXPECT_TRUE(vela::atlas::encode(px.data(), 0, 2, kKey).empty());
    EXPECT_TRUE(vela::atlas::encode(px.data(), 2, -1, kKey).empty());
}

}  // namespace
