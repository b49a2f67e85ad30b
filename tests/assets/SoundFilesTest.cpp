// Reads the sounds the build made through libvorbisfile, the reference decoder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/assets/VorbisReader.h"

namespace {

std::string assetDir() {
    const char* build = std::getenv("LANES_BUILD_DIR");
    return std::string(build ? build : ".") + "/assets";
}

std::vector<char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BuiltAssets, SoundsDecodeAsVorbisMixWithoutClippingAndTheMusicLoopsWithoutAStep) {
    struct Expect {
        const char* path;
        double minSeconds, maxSeconds;
    };
    const Expect sounds[] = {{"bgm/bgm-main.ogg", 15, 90},
                             {"sfx/sfx-button.ogg", 0.05, 0.5},
                             {"sfx/sfx-move.ogg", 0.05, 0.6},
                             {"sfx/sfx-finish.ogg", 0.3, 2.5}};
    double peaks = 0;
    for (const Expect& e : sounds) {
        SCOPED_TRACE(e.path);
        // Sound does not depend on the screen: every directory holds the same file.
        const std::vector<char> bytes = readFile(assetDir() + "/iphone/" + e.path);
        EXPECT_EQ(readFile(assetDir() + "/ipad/" + e.path), bytes);
        EXPECT_EQ(readFile(assetDir() + "/ipadhd/" + e.path), bytes);
        const DecodedSound s = decodeVorbisFile(assetDir() + "/iphone/" + e.path);
        ASSERT_TRUE(s.ok) << s.error;
        const double seconds = static_cast<double>(s.frames()) / s.rate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        EXPECT_GT(s.peak(), 0.1);  // audible
        peaks += s.peak();
    }
    // The game may lay every effect over the music at once: even then nothing clips.
    EXPECT_LT(peaks, 0.98);
    const DecodedSound music = decodeVorbisFile(assetDir() + "/iphone/bgm/bgm-main.ogg");
    ASSERT_TRUE(music.ok);
    EXPECT_EQ(music.channels, 2);
    // Across the loop point the wave moves no further than it does between neighbouring
    // samples anywhere else.
    EXPECT_LE(music.seamStep(), music.largestStep() * 0.5);
}

}  // namespace
