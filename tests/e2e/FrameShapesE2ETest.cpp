// Every screen shape through lanes-headless: phones, tablets, landscape and square frames. The
// HUD controls, the board and the tutorial text never overlap in the dump's rectangles, a frame
// keeps its whole width wherever the layout fits it (a portrait area only where it does not),
// the controls lie inside the area the game is laid out in, and a touch in the bars beside that
// area reaches nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/DriverRun.h"

namespace {

using namespace lanes::e2e;

struct Node {
    std::string name;
    DumpRect rect;
};

// The visible nodes of one dump whose names match `pattern`, with a rectangle of some area.
std::vector<Node> visibleNodes(const std::string& dump, const std::regex& pattern) {
    std::vector<Node> nodes;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find("{\"name\":\"");
        if (start != 0 || !isVisible(line)) continue;
        const std::string name = line.substr(9, line.find('"', 9) - 9);
        Node node{name, {}};
        if (!std::regex_match(name, pattern) || !rectOf(line, node.rect)) continue;
        if (node.rect.width > 0 && node.rect.height > 0) nodes.push_back(node);
    }
    return nodes;
}

bool overlap(const DumpRect& a, const DumpRect& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

class FrameShapesE2ETest : public DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        ASSERT_TRUE(fs::exists(progressToolPath())) << progressToolPath();
    }

    std::string progressAt(int current) {
        return dataAtLevel(dir / ("data-" + std::to_string(current)), current);
    }
};

TEST_F(FrameShapesE2ETest, ControlsBoardAndTutorialTextNeverOverlap) {
    struct Frame {
        const char* size;
        int width;
        bool whole;  // the layout fits across the whole frame; else a portrait area of it
    };
    const Frame frames[] = {{"640x1136", 640, true},   {"750x1334", 750, true},   {"1080x1920", 1080, true},
                            {"1170x2532", 1170, true}, {"1536x2048", 1536, true}, {"2048x2732", 2048, true},
                            {"1920x1080", 1920, false}, {"1280x800", 1280, false}, {"1000x1000", 1000, true},
                            {"1200x1500", 1200, true}, {"1080x1080", 1080, true}, {"1500x1200", 1500, false},
                            // The flattest the layout takes (314 points high, where the farthest-
                            // reaching 3 x 8 board the endless run can make just clears the HUD),
                            // and a pixel less.
                            {"1000x979", 1000, true}, {"1000x978", 1000, false}};
    const std::regex board(R"((tile|flat|number)Sprites\[\d+\])");
    const std::regex text("tutorialLabel");
    // The play HUD and the level selection's page controls.
    const std::regex controls(
        "(menu|hints|undo|level)(Item|Base|Label)|(prev|next)(Item|Label)|(set|progress)Label|"
        "(upper|lower)(Top|Bottom)Plate");
    const std::regex buttons("(menu|hints|undo)Item|(prev|next)Item");
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.size);
        const std::string options = std::string("--frame ") + frame.size;
        // The largest board with the whole HUD, then the level selection; a tutorial level with
        // its text and MENU (the player has been further).
        const DriverRun last =
            runDriver(dir, "wait 2\ndump\ntap-node menuItem\nwait 1\ntap-node quitItem\nwait 3\ndump\n",
                      options + " " + progressAt(59));
        ASSERT_EQ(last.status, 0) << last.err;
        const DriverRun tutorial = runDriver(dir, "wait 2.5\ndump\n", options + " " + progressAt(0));
        ASSERT_EQ(tutorial.status, 0) << tutorial.err;
        std::vector<std::string> dumps = dumpsOf(last.out);
        ASSERT_EQ(dumps.size(), 2u);
        dumps.push_back(lastDump(tutorial.out));
        const char* screens[] = {"level 59", "level selection", "tutorial level 0"};
        for (size_t s = 0; s < dumps.size(); ++s) {
            SCOPED_TRACE(screens[s]);
            DumpRect area;
            ASSERT_TRUE(rectOf(dumps[s].substr(0, dumps[s].find('\n')), area));
            if (frame.whole) {
                EXPECT_EQ(area.left, 0);
                EXPECT_EQ(area.width, frame.width);
            } else {
                EXPECT_LT(area.width, frame.width * 0.75f);
            }
            const std::vector<Node> groups[] = {visibleNodes(dumps[s], controls),
                                                visibleNodes(dumps[s], board), visibleNodes(dumps[s], text)};
            EXPECT_FALSE(groups[0].empty());
            EXPECT_FALSE(groups[1].empty());
            for (int g = 0; g < 3; ++g) {
                for (int h = g + 1; h < 3; ++h) {
                    for (const Node& a : groups[g]) {
                        for (const Node& b : groups[h]) {
                            EXPECT_FALSE(overlap(a.rect, b.rect)) << a.name << " overlaps " << b.name;
                        }
                    }
                }
            }
            for (const Node& button : visibleNodes(dumps[s], buttons)) {
                EXPECT_TRUE(button.rect.left >= area.left && button.rect.right() <= area.right() &&
                            button.rect.top >= area.top && button.rect.bottom() <= area.bottom())
                    << button.name << " lies outside the portrait area";
            }
        }
    }
}

// On a landscape frame a finger put down in the bar beside the portrait area is no finger of
// the game's: a tap on a block meanwhile moves it.
TEST_F(FrameShapesE2ETest, TouchesInTheBarsReachNothing) {
    const DriverRun before = runDriver(dir, "wait 2\ndump\n", "--frame 1920x1080 " + progressAt(4));
    ASSERT_EQ(before.status, 0) << before.err;
    DumpRect area, block;
    ASSERT_TRUE(rectOf(before.out.substr(0, before.out.find('\n')), area));
    ASSERT_GT(area.left, 100);
    const std::string tile = "tileSprites[" + std::to_string(levelTable[4].moves[0]) + "]";
    ASSERT_TRUE(rectOf(nodeLine(before.out, tile), block));
    const std::string at = std::to_string(static_cast<int>(block.left + block.width / 2)) + " " +
                           std::to_string(static_cast<int>(block.top + block.height / 2));
    const DriverRun after =
        runDriver(dir, "wait 2\ndown 20 500 1\ntap " + at + "\nwait 1\nup 20 500 1\ndump\n",
                  "--frame 1920x1080 " + progressAt(4));
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_NE(nodeLine(lastDump(after.out), tile).find("\"visible\":false"), std::string::npos)
        << "the block did not move";
}

}  // namespace
