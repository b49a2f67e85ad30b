// The whole game through lanes-headless, as a player would go: a new game through the tutorial
// into set 1, progress and settings surviving a restart of the program, and screenshots of four
// screens compared with the expected images in tests/e2e/expected/ (LANES_UPDATE_EXPECTED=1
// rewrites them after a deliberate change of the look).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/DriverRun.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using namespace lanes::e2e;

class GameE2ETest : public DriverTest {
  protected:
    DriverRun run(const std::string& script, const std::string& options = "") {
        return runDriver(dir, script, options);
    }
    std::string dataOption() const { return "--data '" + (dir / "data").string() + "'"; }
};

TEST_F(GameE2ETest, NewGameThroughTheTutorialThenProgressAndSettingsSurviveARestart) {
    DriverRun first =
        run(playLevels(0, 3) +
                "dump\n"
                "tap-node menuItem\nwait 1\ntap-node soundItem\nwait 0.5\ntap-node closeItem\nwait 1\n"
                "quit\n",
            dataOption());
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string level = nodeLine(first.out, "levelLabel");
    EXPECT_EQ(textOf(level), "1 - 5") << level;
    EXPECT_TRUE(isVisible(level)) << "the HUD is back after the tutorial";
    EXPECT_FALSE(isVisible(nodeLine(first.out, "tutorialLabel")));
    EXPECT_TRUE(isVisible(nodeLine(first.out, "menuItem")));

    DriverRun second = run("wait 2\ndump\ntap-node menuItem\nwait 1\ndump\n", dataOption());
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(textOf(nodeLine(second.out, "levelLabel")), "1 - 5");
    const size_t secondDump = second.out.find("{\"name\":\"\",\"kind\":\"GameScene\"", 1);
    ASSERT_NE(secondDump, std::string::npos);
    const std::string opened = second.out.substr(secondDump);
    EXPECT_EQ(textOf(nodeLine(opened, "soundValueLabel")), "OFF");
    EXPECT_EQ(textOf(nodeLine(opened, "musicValueLabel")), "ON");

    DriverRun fresh = run("wait 2\ndump\n");
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_EQ(textOf(nodeLine(fresh.out, "levelLabel")), "1 - 1") << "no --data: a new game every time";
}

// Share of pixels whose channels differ by more than a small amount.
double differingShare(const fs::path& actual, const fs::path& expected, std::string& why) {
    int aw = 0, ah = 0, ew = 0, eh = 0, n = 0;
    unsigned char* a = stbi_load(actual.string().c_str(), &aw, &ah, &n, 4);
    unsigned char* e = stbi_load(expected.string().c_str(), &ew, &eh, &n, 4);
    double share = 1.0;
    if (!a || !e) {
        why = std::string("cannot read ") + (!a ? actual.string() : expected.string());
    } else if (aw != ew || ah != eh) {
        why = "size " + std::to_string(aw) + "x" + std::to_string(ah) + " instead of " + std::to_string(ew) +
              "x" + std::to_string(eh);
    } else {
        size_t differing = 0;
        for (size_t i = 0; i < static_cast<size_t>(aw) * ah * 4; i += 4) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(a[i + c] - e[i + c]) > 24) {
                    ++differing;
                    break;
                }
            }
        }
        share = static_cast<double>(differing) / (static_cast<double>(aw) * ah);
    }
    stbi_image_free(a);
    stbi_image_free(e);
    return share;
}

TEST_F(GameE2ETest, ScreensLookAsExpected) {
    const fs::path shots = dir / "shots";
    fs::create_directories(shots);
    auto shot = [&](const char* name) { return "shot " + (shots / name).string() + "\n"; };
    // Level 4, the first of set 1 after the tutorial; its settings pop-up; QUIT to the levels.
    DriverRun screens = run(playLevels(0, 3) + shot("play.png") + "tap-node menuItem\nwait 1\n" +
                            shot("settings.png") + "tap-node quitItem\nwait 3\n" + shot("levels.png"));
    ASSERT_EQ(screens.status, 0) << screens.err;
    DriverRun hint = run(playLevels(0, 3) + "tap-node hintsItem\nwait 2\n" + shot("hint.png"));
    ASSERT_EQ(hint.status, 0) << hint.err;

    const char* source = std::getenv("LANES_SOURCE_DIR");
    const fs::path expected = fs::path(source ? source : ".") / "tests" / "e2e" / "expected";
    const bool update = std::getenv("LANES_UPDATE_EXPECTED") != nullptr;
    for (const char* name : {"play.png", "settings.png", "hint.png", "levels.png"}) {
        if (update) fs::copy_file(shots / name, expected / name, fs::copy_options::overwrite_existing);
        std::string why;
        const double share = differingShare(shots / name, expected / name, why);
        EXPECT_LT(share, 0.005) << name << ": " << why << " (" << share * 100 << "% of pixels differ)";
        if (share >= 0.005) {
            // Kept for a look; a deliberate change of the look is taken in with LANES_UPDATE_EXPECTED=1.
            const char* build = std::getenv("LANES_BUILD_DIR");
            const fs::path kept = fs::path(build ? build : ".") / "e2e-shots";
            fs::create_directories(kept);
            fs::copy_file(shots / name, kept / name, fs::copy_options::overwrite_existing);
            ADD_FAILURE() << "this run's " << name << " is kept in " << kept.string();
        }
    }
}

// The colour of a dump line, or black.
std::array<int, 3> colourOf(const std::string& line) {
    std::array<int, 3> rgb{0, 0, 0};
    const size_t at = line.find("\"color\":[");
    if (at != std::string::npos) {
        std::sscanf(line.c_str() + at + 9, "%d,%d,%d", &rgb[0], &rgb[1], &rgb[2]);
    }
    return rgb;
}

// Along the slanted edges of every lane strip of level 0 in a 1080 x 1920 shot, each pixel column
// that goes from the background into the strip passes through a shade between the two.
TEST_F(GameE2ETest, LaneStripEdgesHaveNoHardSteps) {
    const fs::path shot = dir / "strips.png";
    DriverRun r = run("wait 2\ndump\nshot " + shot.string() + "\n", "--frame 1080x1920");
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0, n = 0;
    unsigned char* image = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(w, 1080);
    const std::array<int, 3> background = colourOf(nodeLine(r.out, "backgroundLayer"));
    enum Kind { Background, Strip, Between };
    int columns = 0;
    for (const char* list : {"laneStripsLow", "laneStripsHigh"}) {
        for (int k = 0; k < 2; ++k) {
            const std::string name = std::string(list) + "[" + std::to_string(k) + "]";
            const std::string line = nodeLine(r.out, name);
            DumpRect rect;
            ASSERT_TRUE(rectOf(line, rect)) << name;
            const std::array<int, 3> strip = colourOf(line);
            auto kind = [&](int x, int y) {
                const unsigned char* p = image + (static_cast<size_t>(y) * w + x) * 3;
                auto near = [p](const std::array<int, 3>& c) {
                    return std::abs(p[0] - c[0]) <= 2 && std::abs(p[1] - c[1]) <= 2 &&
                           std::abs(p[2] - c[2]) <= 2;
                };
                return near(background) ? Background : near(strip) ? Strip : Between;
            };
            const int left = std::max(0, static_cast<int>(rect.left));
            const int right = std::min(w, static_cast<int>(rect.right()));
            const int top = std::max(0, static_cast<int>(rect.top));
            const int bottom = std::min(h, static_cast<int>(rect.bottom()));
            for (int x = left; x < right; ++x) {
                // Each step from background to strip (or back) along the column, with the shades
                // between them counted.
                int last = -1;
                Kind lastKind = Between;
                for (int y = top; y < bottom; ++y) {
                    const Kind here = kind(x, y);
                    if (here == Between) continue;
                    if (last >= 0 && here != lastKind) {
                        ++columns;
                        EXPECT_GT(y - last, 1) << name << ": a hard step at x " << x << ", y " << y;
                    }
                    last = y;
                    lastKind = here;
                }
            }
        }
    }
    stbi_image_free(image);
    EXPECT_GT(columns, 1000) << "too few edge crossings found to say anything";
}

TEST_F(GameE2ETest, OptionsAndBadInput) {
    DriverRun badOption = run("", "--frame 640");
    EXPECT_EQ(badOption.status, 2);
    EXPECT_NE(badOption.err.find("--frame"), std::string::npos) << badOption.err;

    DriverRun badLine = run("wait 0.5\ndump\ntap here\nwait 1\n");
    EXPECT_EQ(badLine.status, 1);
    EXPECT_NE(badLine.err.find("line 3: tap needs two numbers"), std::string::npos) << badLine.err;
    EXPECT_NE(badLine.out.find("\"kind\":\"GameScene\""), std::string::npos) << "lines before the error ran";

    DriverRun editor = run("wait 1\ndump\n", "--editor");
    EXPECT_EQ(editor.status, 0) << editor.err;
    EXPECT_EQ(editor.out.rfind("{\"name\":\"EditorScene\",\"kind\":\"EditorScene\",\"depth\":0,", 0), 0u)
        << editor.out.substr(0, 200);

    DriverRun help = run("", "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("tap-node NAME"), std::string::npos);
}

}  // namespace

// A host whose cipher answers a frame late: the first scene, built on a new game before the
// answer, is built again on the saved level before the player can touch it; solving that level
// saves the level after it, not level 0 as done.
TEST_F(GameE2ETest, ALateCipherAnswerOpensTheSavedLevel) {
    ASSERT_EQ(run(playLevels(0, 3) + "quit\n", dataOption()).status, 0);

    DriverRun late =
        run("wait 2\ndump\n" + playLevels(4, 4).substr(7) + "quit\n", dataOption() + " --answer next-frame");
    ASSERT_EQ(late.status, 0) << late.err;
    EXPECT_EQ(textOf(nodeLine(late.out, "levelLabel")), "1 - 5");
    EXPECT_NE(late.log.find("rebuilt on level 4"), std::string::npos) << late.log;

    DriverRun after = run("wait 2\ndump\nquit\n", dataOption());
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(textOf(nodeLine(after.out, "levelLabel")), "1 - 6");
}

// A block scrambled in the editor past four moves shows its count in play, and a move takes one
// off it. Level 0's middle block goes back and forth into the empty top cell: it ends there with
// one dot more per move, back in its own cell after an even number of them (the editor draws it
// as spent: its own frames stop at four).
TEST_F(GameE2ETest, BlocksOfMoreThanFourMovesShowTheirDotsInPlay) {
    for (const int moves : {5, 7}) {
        SCOPED_TRACE(std::to_string(moves) + " moves");
        std::string script = "wait 1\ntap-node DOT\n";
        for (int m = 1; m < moves; ++m) script += m % 2 ? "tap-node tileSprites[1]\n" : "tap-node tileSprites[2]\n";
        script += "tap-node DONE\ndump\ntap-node TEST\nwait 3\ndump\n";
        const std::string dots = "dotSprites[1]";
        script += "tap-node tileSprites[1]\nwait 1\ndump\n";
        const DriverRun r = run(script, "--editor");
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> dumps;
        for (size_t at = 0; (at = r.out.find("\"depth\":0,", at)) != std::string::npos; ++at)
            dumps.push_back(r.out.substr(r.out.rfind('\n', at) + 1));
        ASSERT_EQ(dumps.size(), 3u);
        EXPECT_NE(nodeLine(dumps[0], dots).find("\"frame\":\"Dot0.png\""), std::string::npos)
            << nodeLine(dumps[0], dots);
        const std::string shown = nodeLine(dumps[1], dots);
        EXPECT_NE(shown.find("\"frame\":\"Dot" + std::to_string(moves) + ".png\""), std::string::npos) << shown;
        EXPECT_TRUE(isVisible(shown)) << shown;
        const std::string moved = nodeLine(dumps[2], "dotSprites[2]");
        EXPECT_NE(moved.find("\"frame\":\"Dot" + std::to_string(moves - 1) + ".png\""), std::string::npos)
            << moved;
        EXPECT_EQ(r.log.find("sprite frame not found"), std::string::npos) << r.log;
    }
}
