/*
 * Round-trips a small image through the PNG writer and stb_image's decoder, then checks that
 * refused writes report an error and leave nothing behind, each test working in its own temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "vela/image/PngWriter.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

fs::path freshDir() {
    std::string pattern = (fs::temp_directory_path() / "lanes-png-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
    return mkdtemp(pattern.data());
}

TEST(PngWriter, WrittenImageReadsBackExactlyWithAlpha) {
    const fs::path dir = freshDir();
    const int w = 3, h = 2;
    // Six RGBA pixels; the third is blue with alpha 0, so a writer that premultiplied or dropped
    // hidden colour would fail the comparison.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0,   255, 0,   128, 0, 0,  255, 0,
                                       1,   2, 3, 4,   250, 251, 252, 253, 9, 99, 199, 255};
    const std::string path = (dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(vela::writePng(path, rgba.data(), w, h, error)) << error;
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    int rw = 0, rh = 0, channels = 0;
    // Asking for 4 channels gives RGBA whatever the file stores, so 3 * 2 * 4 = 24 bytes can be
    // compared.
    unsigned char* back = stbi_load(path.c_str(), &rw, &rh, &channels, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_EQ(std::vector<uint8_t>(back, back + w * h * 4), rgba);
    stbi_image_free(back);
    fs::remove_all(dir);
}

TEST(PngWriter, FailuresNameThePathAndLeaveNoFile) {
    const fs::path dir = freshDir();
    const uint8_t pixel[4] = {1, 2, 3, 4};
    std::string error;
    const std::string missingDir = (dir / "no-such-dir" / "shot.png").string();
    EXPECT_FALSE(vela::writePng(missingDir, pixel, 1, 1, error));
    EXPECT_NE(error.find(missingDir), std::string::npos) << error;

    const std::string empty = (dir / "empty.png").string();
    // A zero width must be refused before any file appears.
    EXPECT_FALSE(vela::writePng(empty, pixel, 0, 1, error));
    EXPECT_FALSE(fs::exists(empty));
    EXPECT_TRUE(vela::encodePng(nullptr, 4, 4).empty());
    fs::remove_all(dir);
}

}  // namespace
