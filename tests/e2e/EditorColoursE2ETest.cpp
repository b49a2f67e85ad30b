// The editor's lane colours through lanes-headless --editor: the LANE pop-up offers only the
// colours of the theme a captured record has (theme 0: two), TEST and EXPORT refuse a record
// with a colour that theme lacks and say why, and the editor's texts read at 4.5 : 1 or better.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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

// Level 8's third lane is of colour 3 (index 2), which its own theme has and theme 0 does not.
TEST_F(EditorColoursE2ETest, TheLanePopUpOffersTheThemesColoursAndTestAndExportRefuseOthers) {
    const std::string refused = "Lane 3 has colour 3, which theme 0 does not have (it has colours 1 to 2)";
    const Case cases[] = {
        {"TEST refuses a colour theme 0 lacks and says why",
         8,
         "wait 1\ntap-node TEST\nwait 2\ndump\n",
         {{"", "\"kind\":\"EditorScene\""}, {"messageLabel", "\"visible\":true"}, {"messageLabel", refused}},
         "Editor: " + refused + "; nothing tested or exported",
         "Lanecount"},
        {"EXPORT refuses it too and prints no record",
         8,
         "wait 1\ntap-node EXPORT\ndump\n",
         {{"messageLabel", "\"visible\":true"}},
         refused,
         "// Level Size"},
        {"LANE shows colour 3 with a way down only, colour 2 as the last",
         8,
         "wait 1\ntap-node LANE\ndump\n",
         {{"laneValueLabels[2]", "\"text\":\"3\""},
          {"nextColorButtons[2]", "\"visible\":false"},
          {"prevColorButtons[2]", "\"visible\":true"},
          {"laneValueLabels[1]", "\"text\":\"2\""},
          {"nextColorButtons[1]", "\"visible\":false"}},
         "",
         ""},
        {"stepped down to a colour of the theme, TEST plays the level",
         8,
         "wait 1\ntap-node LANE\ntap-node prevColorButtons[2]\ntap-node CLOSE\ntap-node TEST\nwait 2\ndump\n",
         {{"", "\"kind\":\"GameScene\""}},
         "Lanecount 3",
         "nothing tested or exported"},
        {"a fresh board offers colours 1 and 2",
         8,
         "wait 1\ntap-node NEW\ntap-node UPDATE\nwait 1\ntap-node LANE\ntap-node nextColorButtons[0]\ndump\n",
         {{"laneValueLabels[0]", "\"text\":\"2\""},
          {"nextColorButtons[0]", "\"visible\":false"},
          {"prevColorButtons[0]", "\"visible\":true"}},
         "",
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
        {8, "wait 1\ntap-node TEST\ndump\n", "background", nullptr},  // the refusal's message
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
