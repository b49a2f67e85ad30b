// The editor's lane colours through lanes-headless --editor: the LANE pop-up steps through all
// three colours on a record of theme 0, TEST plays such a record drawn in a theme that has its
// colours, EXPORT prints it with theme 0, and the editor's texts read at 4.5 : 1 or better.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/LevelText.h"
#include "tests/e2e/DriverRun.h"

namespace {

using namespace lanes::e2e;

struct Expect {
    std::string node;  // "" for the scene's own line
    std::string piece;
    bool present = true;
};

struct Case {
    const char* what;
    int level;  // the current level the editor opens on
    std::string script;
    std::vector<Expect> dump;  // pieces of the last dump's lines
    std::string logged;        // a piece of the log, "" for none
    std::string notLogged;     // a piece the log must not hold, "" for none
};

class EditorColoursE2ETest : public DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        ASSERT_TRUE(fs::exists(progressToolPath())) << progressToolPath();
    }
};

std::string colourPiece(const vela::Color3B& c) {
    return "\"color\":[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "]";
}

// Level 8's third lane is of colour 3 (index 2), which its own theme 6 has and theme 0, the
// theme of every record the editor captures, does not.
TEST_F(EditorColoursE2ETest, TheLanePopUpStepsThroughThreeColoursAndTestAndExportTakeThem) {
    Level exported = levelTable[8];
    exported.themeIndex = 0;
    // The first lane-2 block of level 8: its home lane has colour index 2.
    int third = -1;
    for (int i = 0; third < 0 && i < 30; ++i) {
        const int lane = levelTable[8].tileLaneIndexes[i];
        if (levelTable[8].tileStates[i] > 0 && levelTable[8].laneColorIndexes[lane] == 2) third = i;
    }
    ASSERT_GE(third, 0);
    const std::string thirdTile = "tileSprites[" + std::to_string(third) + "]";
    const Case cases[] = {
        {"LANE shows colour 3 with a way down, colour 2 with both ways",
         8,
         "wait 1\ntap-node LANE\ndump\n",
         {{"laneValueLabels[2]", "\"text\":\"3\""},
          {"nextColorButtons[2]", "\"visible\":false"},
          {"prevColorButtons[2]", "\"visible\":true"},
          {"laneValueLabels[1]", "\"text\":\"2\""},
          {"nextColorButtons[1]", "\"visible\":true"}},
         "",
         ""},
        {"a fresh board steps up to colour 3 and no further",
         8,
         "wait 1\ntap-node NEW\ntap-node UPDATE\nwait 1\ntap-node LANE\ntap-node nextColorButtons[0]\n"
         "tap-node nextColorButtons[0]\ndump\n",
         {{"laneValueLabels[0]", "\"text\":\"3\""},
          {"nextColorButtons[0]", "\"visible\":false"},
          {"prevColorButtons[0]", "\"visible\":true"}},
         "",
         ""},
        {"TEST plays the unchanged three-colour level, drawn with the first theme of three colours",
         8,
         "wait 1\ntap-node TEST\nwait 3\ndump\n",
         {{"", "\"kind\":\"GameScene\""},
          {"backgroundLayer", colourPiece(themeTable[6][0])},
          {thirdTile, colourPiece(themeTable[6][5])},
          {"dotSprites[" + std::to_string(third) + "]", colourPiece(themeTable[6][8])}},
         "Lanecount 3",
         ""},
        {"EXPORT prints the unchanged level with theme 0",
         8,
         "wait 1\ntap-node EXPORT\ndump\n",
         {{"", "\"kind\":\"EditorScene\""}},
         exportLevelText(exported),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DriverRun r = runDriver(dir, c.script, "--editor " + dataAtLevel(dir / "data", c.level));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string dump = lastDump(r.out);
        for (const Expect& e : c.dump) {
            const std::string line =
                e.node.empty() ? dump.substr(0, dump.find('\n')) : nodeLine(dump, e.node);
            EXPECT_EQ(line.find(e.piece) != std::string::npos, e.present) << e.piece << " in " << line;
        }
        if (!c.logged.empty()) {
            EXPECT_NE(r.log.find(c.logged), std::string::npos) << r.log.substr(0, 2000);
        }
        if (!c.notLogged.empty()) {
            EXPECT_EQ(r.log.find(c.notLogged), std::string::npos) << c.notLogged;
        }
    }
}

// WCAG 2 relative luminance and contrast, written out here so that the test does not take the
// game's own sums on trust.
double luminance(int r, int g, int b) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

bool colourOf(const std::string& line, int rgb[3]) {
    const size_t at = line.find("\"color\":[");
    return at != std::string::npos &&
           std::sscanf(line.c_str() + at + 9, "%d,%d,%d", &rgb[0], &rgb[1], &rgb[2]) == 3;
}

// Every visible text of the editor's screen and its two pop-ups against what lies behind it:
// the scene's background, or the pop-up's panel. On a theme-0 board and on a three-colour level.
TEST_F(EditorColoursE2ETest, EveryEditorTextReadsAtFourAndAHalfToOne) {
    struct Screen {
        int level;
        const char* script;
        const char* behind;  // the node whose colour is the text's background
        const char* only;    // the one text to look at, or null for every text
    };
    const Screen screens[] = {
        {0, "wait 1\ndump\n", "background", nullptr},
        {0, "wait 1\ntap-node LANE\ndump\n", "panel", nullptr},
        {0, "wait 1\ntap-node NEW\ndump\n", "panel", nullptr},
        {8, "wait 1\ndump\n", "background", nullptr},
        {8, "wait 1\ntap-node LANE\ndump\n", "panel", nullptr},
        // EDIT over a test of a three-colour record, drawn in the theme that has its colours.
        {8, "wait 1\ntap-node TEST\nwait 2\ndump\n", "backgroundLayer", "EDIT"},
        // The editor's EDIT control in the play scene of a test; the game's own texts keep the
        // theme's colours.
        {30, "wait 1\ntap-node TEST\nwait 2\ndump\n", "backgroundLayer", "EDIT"},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.level) + ": " + screen.script);
        const DriverRun r =
            runDriver(dir, screen.script, "--editor " + dataAtLevel(dir / "data", screen.level));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string dump = lastDump(r.out);
        // The panel of the open pop-up is the last visible one in draw order.
        std::string behind;
        std::istringstream in(dump);
        int texts = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(std::string("{\"name\":\"") + screen.behind + "\"", 0) == 0 && isVisible(line))
                behind = line;
        }
        int back[3];
        ASSERT_TRUE(colourOf(behind, back)) << screen.behind;
        std::istringstream again(dump);
        for (std::string line; std::getline(again, line);) {
            if (line.find("\"kind\":\"Label\"") == std::string::npos || !isVisible(line)) continue;
            if (textOf(line).empty() || line.find("\"opacity\":255") == std::string::npos) continue;
            if (screen.only && textOf(line) != screen.only) continue;
            int fore[3];
            ASSERT_TRUE(colourOf(line, fore));
            const double a = luminance(fore[0], fore[1], fore[2]);
            const double b = luminance(back[0], back[1], back[2]);
            const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
            EXPECT_GE(ratio, 4.5) << line;
            ++texts;
        }
        EXPECT_GT(texts, 0);
    }
}

}  // namespace
