// Reads the tile atlas the build made through the cipher with the build's key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tools/art/AtlasKey.h"
#include "vela/image/AtlasCipher.h"

namespace {

// Checks the built tile atlas in each of the three resolution directories. The atlas bytes are
// decoded to RGBA, the plist gives the tile's rectangle inside that image, and a few pixels in the
// rectangle are compared with the expected look of the block. Positions are written in points and
// multiplied by the directory's factor, so one set of numbers serves all sizes.
std::string assetDir() {
    const char* build = std::getenv("LANES_BUILD_DIR");
    return std::string(build ? build : ".") + "/assets";
}

// A file that cannot be opened gives an empty vector, not an error, so callers must test for that
// themselves.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const vela::atlas::Key kBuildKey{
    {art::kAtlasKeyParts[0], art::kAtlasKeyParts[1], art::kAtlasKeyParts[2], art::kAtlasKeyParts[3]}};

struct FrameRect {
    int x, y, w, h;
};

// The name goes into the pattern as regex text, so the caller escapes its dots. "{{2,4},{112,76}}"
// gives x 2, y 4, w 112, h 76; no match gives all zeros, which the caller's size check then
// rejects.
FrameRect frameOf(const std::string& plist, const std::string& name) {
    const std::regex re(
        "<key>" + name +
        "</key>\\s*<dict>\\s*<key>frame</key>\\s*<string>\\{\\{(\\d+),(\\d+)\\},\\{(\\d+),(\\d+)\\}\\}");
    std::smatch m;
    if (!std::regex_search(plist, m, re)) return {0, 0, 0, 0};
    return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

TEST(BuiltAssets, TileAtlasOpensWithTheBuildKeyOnlyAndHoldsARaisedBlock) {
    for (auto [dir, factor] : {std::pair{"iphone", 1}, std::pair{"ipad", 2}, std::pair{"ipadhd", 4}}) {
        SCOPED_TRACE(dir);
        const std::string root = assetDir() + "/" + dir;
        const std::vector<uint8_t> file = readFile(root + "/Tile.pvr.ccz");
        ASSERT_FALSE(file.empty());
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(vela::atlas::decode(file, kBuildKey, rgba, w, h, error)) << error;

        // One part of four differs, by one, and that alone must make decoding fail.
        vela::atlas::Key wrong = kBuildKey;
        wrong.part[2] += 1;
        std::vector<uint8_t> ignored;
        int iw, ih;
        EXPECT_FALSE(vela::atlas::decode(file, wrong, ignored, iw, ih, error));

        const std::vector<uint8_t> plistBytes = readFile(root + "/Tile.plist");
        const std::string plist(plistBytes.begin(), plistBytes.end());
        const FrameRect tile = frameOf(plist, "Tile\\.png");
        ASSERT_EQ(tile.w, 112 * factor);
        ASSERT_EQ(tile.h, 76 * factor);
        // Keeps the pixel reads below inside the decoded image.
        ASSERT_LE(tile.x + tile.w, w);
        ASSERT_LE(tile.y + tile.h, h);
        auto px = [&](float xPt, float yPt, int k) {
            const int x = tile.x + static_cast<int>(xPt * factor);
            const int y = tile.y + static_cast<int>(yPt * factor);
            // Four bytes per pixel in row order; k picks the channel, 0 red and 3 alpha.
            return rgba[(static_cast<size_t>(y) * w + x) * 4 + k];
        };
        // Top face centre 10 points above the frame centre: opaque and near white; the sides
        // below it are opaque and darker; the frame corners are empty.
        EXPECT_EQ(px(56, 38 - 10, 3), 255);
        EXPECT_GE(px(56, 38 - 10, 0), 235);
        EXPECT_EQ(px(30, 60, 3), 255);
        EXPECT_LT(px(30, 60, 0), 220);
        // 82 is 112 - 30, the mirror image of the left sample.
        EXPECT_LT(px(82, 60, 0), px(30, 60, 0));  // the right side is the shaded one
        EXPECT_EQ(px(1, 1, 3), 0);
        EXPECT_EQ(px(110, 74, 3), 0);
    }
}

}  // namespace
