// Several fingers through lanes-headless on the real scenes: while one finger holds the board or
// a control, the others neither move, cancel nor select anything; a finger the system cancels
// (the app leaving) leaves nothing selected and frees the screen for the next touch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/board/Tables.h"
#include "tests/e2e/DriverRun.h"

namespace {

using namespace lanes::e2e;

// Level 4 in play: the tutorial is behind the player.
std::string afterTutorial() {
    return playLevels(0, 3);
}
std::string settingsOpen() {
    return playLevels(0, 3) + "tap-node menuItem\nwait 1\n";
}
std::string levelSelection() {
    return playLevels(0, 3) + "tap-node menuItem\nwait 1\ntap-node quitItem\nwait 3\n";
}
std::string tutorialStart() {
    return "wait 2\n";
}
std::string tile(int index) {
    return "tileSprites[" + std::to_string(index) + "]";
}

struct Check {
    std::string node;
    std::string expected;  // a piece of its dump line; "" for "its rect is as before the touches"
};

struct Case {
    const char* what;
    std::string setup;    // script to the screen of the case
    std::string touches;  // lines; "@NAME" stands for the centre of node NAME before the touches
    std::string settle;   // what follows the touches before the dump
    std::vector<Check> checks;
};

// Frame pixels of the centre of `name` in `dump`, as "X Y".
std::string centreOf(const std::string& dump, const std::string& name, std::string& error) {
    DumpRect rect;
    if (!rectOf(nodeLine(dump, name), rect)) {
        error = "no node " + name + " in the dump";
        return std::string();
    }
    return std::to_string(std::lround(rect.left + rect.width / 2)) + " " +
           std::to_string(std::lround(rect.top + rect.height / 2));
}

std::string resolve(const std::string& touches, const std::string& dump, std::string& error) {
    std::string script;
    size_t at = 0;
    for (size_t mark; (mark = touches.find('@', at)) != std::string::npos;) {
        const size_t end = touches.find_first_of(" \n", mark);
        script +=
            touches.substr(at, mark - at) + centreOf(dump, touches.substr(mark + 1, end - mark - 1), error);
        at = end;
    }
    return script + touches.substr(at);
}

class FingersE2ETest : public DriverTest {
  protected:
    // Runs the case's screen once to find its nodes, then again with the touches, and checks the
    // last dump.
    void playCase(const Case& c) {
        SCOPED_TRACE(c.what);
        const DriverRun before = runDriver(dir, c.setup + "dump\n");
        ASSERT_EQ(before.status, 0) << before.err;
        std::string error;
        const std::string touches = resolve(c.touches, before.out, error);
        ASSERT_TRUE(error.empty()) << error;
        const DriverRun after = runDriver(dir, c.setup + touches + c.settle + "dump\n");
        ASSERT_EQ(after.status, 0) << after.err;
        const std::string dump = lastDump(after.out);
        for (const Check& check : c.checks) {
            const std::string line = nodeLine(dump, check.node);
            if (!check.expected.empty()) {
                EXPECT_NE(line.find(check.expected), std::string::npos)
                    << check.node << " should hold " << check.expected << ": " << line;
                continue;
            }
            DumpRect was, is;
            ASSERT_TRUE(rectOf(nodeLine(before.out, check.node), was) && rectOf(line, is)) << check.node;
            EXPECT_FLOAT_EQ(is.width, was.width) << line;
            EXPECT_FLOAT_EQ(is.height, was.height) << line;
        }
    }
};

TEST_F(FingersE2ETest, ASecondFingerChangesNothingAndACancelledOneLeavesNothingBehind) {
    const int play = levelTable[4].moves[0];  // next to the empty cell on level 4
    const int other = 0;                      // a block of level 4 that does not touch its empty cell
    const int next = levelTable[4].moves[1];  // next to the empty cell after the first move
    const int marked = levelTable[0].moves[0];
    const int unmarked = 1 - marked;  // level 0 holds blocks 0 and 1 and the empty cell 2
    const Case cases[] = {
        {"play scene: a block held, another tapped meanwhile: the held one moves",
         afterTutorial(),
         "down @" + tile(play) + "\ndown @" + tile(other) + " 1\nup @" + tile(other) + " 1\nup @" +
             tile(play) + "\n",
         "wait 1\n",
         {{tile(play), "\"visible\":false"}, {tile(other), "\"visible\":true"}}},
        {"play scene: UNDO held, a movable block tapped meanwhile: the block stays, UNDO takes back",
         afterTutorial() + "tap-node " + tile(play) + "\nwait 1\n",
         "down @undoItem\ndown @" + tile(next) + " 1\nup @" + tile(next) + " 1\nup @undoItem\n",
         "wait 1\n",
         {{tile(play), "\"visible\":true"}, {tile(next), "\"visible\":true"}}},
        {"play scene: a finger on the background, a block tapped meanwhile: nothing moves",
         afterTutorial(),
         "down 5 600\ndown @" + tile(play) + " 1\nup @" + tile(play) + " 1\nup 5 600\n",
         "wait 1\n",
         {{tile(play), "\"visible\":true"}}},
        {"play scene: a held block cancelled by the system does not move",
         afterTutorial(),
         "down @" + tile(play) + "\nbackground\nforeground\n",
         "wait 1\n",
         {{tile(play), "\"visible\":true"}}},
        {"play scene: after a cancelled finger the next tap is heard",
         afterTutorial(),
         "down @" + tile(other) + "\nbackground\nforeground\ntap @" + tile(play) + "\n",
         "wait 1\n",
         {{tile(play), "\"visible\":false"}}},
        {"tutorial: the marked block held, the other block tapped meanwhile: the marked one moves",
         tutorialStart(),
         "down @" + tile(marked) + "\ndown @" + tile(unmarked) + " 1\nup @" + tile(unmarked) + " 1\nup @" +
             tile(marked) + "\n",
         "wait 1\n",
         {{tile(marked), "\"visible\":false"}, {"tutorialLabel", "\"text\":\"Tap to move blocks\""}}},
        {"level selection: a level held, NEXT pressed meanwhile: no page turn, the level starts",
         levelSelection(),
         "down @tileSprites[8]\ndown @nextItem 1\nup @nextItem 1\nup @tileSprites[8]\n",
         "wait 3\n",
         {{"", "\"kind\":\"GameScene\""}, {"tutorialLabel", "Only blocks adjacent"}}},
        {"level selection: NEXT held, a level tapped meanwhile: the page turns, no level starts",
         levelSelection(),
         "down @nextItem\ndown @tileSprites[8] 1\nup @tileSprites[8] 1\nup @nextItem\n",
         "wait 2\n",
         {{"", "\"kind\":\"LevelSelectionScene\""}, {"setLabel", "\"text\":\"SET - 2\""}}},
        {"level selection: a pressed level cancelled by the system shrinks back and starts nothing",
         levelSelection(),
         "down @tileSprites[8]\nbackground\nforeground\n",
         "wait 2\n",
         {{"", "\"kind\":\"LevelSelectionScene\""}, {"numberSprites[8]", ""}}},
        {"settings pop-up: MUSIC held, SOUND tapped meanwhile: only the music switches",
         settingsOpen(),
         "down @musicItem\ndown @soundItem 1\nup @soundItem 1\nup @musicItem\n",
         "wait 0.5\n",
         {{"musicValueLabel", "\"text\":\"OFF\""}, {"soundValueLabel", "\"text\":\"ON\""}}},
    };
    for (const Case& c : cases) playCase(c);
}

}  // namespace
