// A turned screen through lanes-headless's `frame`: the game lays itself out again for the new
// frame and the player keeps what was on the screen. In play (the moves and their undo), in
// Hint Mode, in the tutorial, with the settings pop-up open, on the level selection's page and
// in the editor, each by exact steps.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/DriverRun.h"

namespace {

using namespace lanes::e2e;

// The dumps of one run, in order.
std::vector<std::string> dumpsOf(const std::string& out) {
    std::vector<std::string> dumps;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"depth\":0,") != std::string::npos) dumps.emplace_back();
        if (!dumps.empty()) dumps.back() += line + "\n";
    }
    return dumps;
}

// What the board shows, wherever it stands on the screen: per block, dots, symbol and flat tile
// whether it is seen and, if so, its frame and its colour.
std::map<std::string, std::string> boardOf(const std::string& dump) {
    std::map<std::string, std::string> board;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const size_t end = line.find('"', 9);
        if (line.rfind("{\"name\":\"", 0) != 0 || end == std::string::npos) continue;
        const std::string name = line.substr(9, end - 9);
        if (name.rfind("tileSprites[", 0) != 0 && name.rfind("dotSprites[", 0) != 0 &&
            name.rfind("flatSprites[", 0) != 0 && name.rfind("numberSprites[", 0) != 0 &&
            name.rfind("shapeSprites[", 0) != 0)
            continue;
        const size_t colour = line.find("\"color\":");
        const size_t frame = line.find("\"frame\":");
        board[name] = !isVisible(line) ? std::string("hidden")
                                       : line.substr(colour, line.find(']', colour) - colour + 1) + " " +
                                             line.substr(frame, line.find(',', frame) - frame);
    }
    return board;
}

std::string field(const std::string& dump, const std::string& node, const std::string& key) {
    const std::string line = nodeLine(dump, node);
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return "(none)";
    const size_t start = at + key.size() + 3;
    return line.substr(start, line.find_first_of(",}", start) - start);
}

// The cell whose block (or level) the keyboard's ring marks: of the list `marks` (a block's dots,
// a level's number), the one nearest the ring's centre; -1 without a ring on the screen.
int ringedCell(const std::string& dump, const std::string& marks = "dotSprites") {
    DumpRect ring;
    const std::string line = nodeLine(dump, "keyFocus");
    if (!isVisible(line) || !rectOf(line, ring)) return -1;
    int cell = -1;
    float best = 0;
    for (int i = 0; i < 64; ++i) {
        DumpRect dots;
        const std::string d = nodeLine(dump, marks + "[" + std::to_string(i) + "]");
        if (!isVisible(d) || !rectOf(d, dots)) continue;
        const float dx = dots.left + dots.width / 2 - (ring.left + ring.width / 2);
        const float dy = dots.top + dots.height / 2 - (ring.top + ring.height / 2);
        if (cell < 0 || dx * dx + dy * dy < best) {
            cell = i;
            best = dx * dx + dy * dy;
        }
    }
    return cell;
}

class FrameChangeE2ETest : public DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        ASSERT_TRUE(fs::exists(progressToolPath())) << progressToolPath();
    }

    // Runs `script` on a player who has been up to level 59, with `current` current.
    std::vector<std::string> play(int current, const std::string& script, const std::string& options = "") {
        const DriverRun r = runDriver(dir, script, options + " " + dataAtLevel(dir / "data", current));
        EXPECT_EQ(r.status, 0) << r.err;
        log = r.log;
        return dumpsOf(r.out);
    }

    std::string log;
};

std::string tapTile(int tile) {
    return "tap-node tileSprites[" + std::to_string(tile) + "]\nwait 1\n";
}

// Level 10 as a player has it: one move made, the screen turned to landscape and back. The board
// is the moved one at each step, and UNDO takes the move back.
TEST_F(FrameChangeE2ETest, AMoveAndItsUndoSurviveTurningTheScreen) {
    const int first = levelTable[10].moves[0];
    const std::vector<std::string> dumps = play(10,
                                                "wait 2\ndump\n" + tapTile(first) +
                                                    "dump\nframe 1920x1080\ndump\nframe 1080x1920\ndump\n"
                                                    "tap-node undoItem\nwait 1\ndump\n",
                                                "--frame 1080x1920");
    ASSERT_EQ(dumps.size(), 5u);
    const auto start = boardOf(dumps[0]);
    const auto moved = boardOf(dumps[1]);
    ASSERT_NE(moved, start);
    EXPECT_EQ(boardOf(dumps[2]), moved) << "landscape";
    EXPECT_EQ(boardOf(dumps[3]), moved) << "back to portrait";
    EXPECT_EQ(boardOf(dumps[4]), start) << "UNDO after the turns";
    // Laid out for each frame: a portrait area in landscape, the whole frame after.
    DumpRect area, undo;
    ASSERT_TRUE(rectOf(dumps[2].substr(0, dumps[2].find('\n')), area));
    EXPECT_GT(area.left, 600);
    ASSERT_TRUE(rectOf(nodeLine(dumps[2], "undoItem"), undo));
    EXPECT_TRUE(undo.left >= area.left && undo.right() <= area.right()) << "the HUD is in, in the area";
    ASSERT_TRUE(rectOf(dumps[3].substr(0, dumps[3].find('\n')), area));
    EXPECT_EQ(area.width, 1080);
    // The artwork class follows the frame's height, there and back.
    const size_t there = log.find("SearchPath: ipad\n");
    ASSERT_NE(there, std::string::npos) << log;
    EXPECT_NE(log.find("SearchPath: ipadhd", there), std::string::npos);
}

// A turn while the solving move still slides: the level is credited and the next one comes, laid
// out for the new frame (the driver steps frames until the game takes it).
TEST_F(FrameChangeE2ETest, ASolvedLevelGoesOnToTheNextInTheNewFrame) {
    std::string script = "wait 2\n";
    for (int m = 0; m < levelTable[10].moveCount; ++m) {
        script += "tap-node tileSprites[" + std::to_string(levelTable[10].moves[m]) + "]\n";
        script += m + 1 < levelTable[10].moveCount ? "wait 0.6\n"
                                                   : "wait 0.05\nframe 1920x1080\ndump\nwait 4\ndump\n";
    }
    const std::vector<std::string> dumps = play(10, script);
    ASSERT_EQ(dumps.size(), 2u);
    for (const std::string& d : dumps) {
        EXPECT_EQ(textOf(nodeLine(d, "levelLabel")), "2 - 2") << "the frame came with the next scene";
        DumpRect area;
        ASSERT_TRUE(rectOf(d.substr(0, d.find('\n')), area));
        EXPECT_EQ(area.left, 656);
        EXPECT_EQ(area.width, 608);
    }
}

// Hint Mode: the replayed board and the dimmed HINTS survive a turn, made after the replay and
// in the middle of it (the replay then ends at once where it would have ended).
TEST_F(FrameChangeE2ETest, HintModeSurvivesTurningTheScreen) {
    const std::string hint = "wait 2\ntap-node hintsItem\n";
    const std::vector<std::string> after = play(10, hint + "wait 8\ndump\nframe 1080x1080\ndump\n");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(boardOf(after[1]), boardOf(after[0]));
    EXPECT_EQ(field(after[0], "hintsItem", "opacity"), "200");
    EXPECT_EQ(field(after[1], "hintsItem", "opacity"), "200");
    EXPECT_EQ(field(after[1], "hintsBase", "opacity"), "150");

    const std::vector<std::string> during =
        play(10, hint + "wait 1.5\nframe 1920x1080\ndump\nwait 2\ndump\n");
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(boardOf(during[0]), boardOf(after[0])) << "the replay ended at once";
    EXPECT_EQ(boardOf(during[1]), boardOf(after[0]));
    EXPECT_EQ(field(during[0], "hintsItem", "opacity"), "200");
    // Input is back: the replayed moves are not the player's to undo, a move of the player's is.
    const std::vector<std::string> then =
        play(10, hint + "wait 1.5\nframe 1920x1080\ntap-node undoItem\nwait 1\ndump\n");
    ASSERT_EQ(then.size(), 1u);
    EXPECT_EQ(boardOf(then[0]), boardOf(after[0]));
}

// The tutorial of level 1, one step on: the same text and marked block after the turn, and the
// marked block is the one that moves next.
TEST_F(FrameChangeE2ETest, TheTutorialStepSurvivesTurningTheScreen) {
    const int* moves = levelTable[1].moves;
    const std::vector<std::string> dumps =
        play(1, "wait 2.5\n" + tapTile(moves[0]) + "dump\nframe 1500x1200\nwait 1\ndump\n" +
                    tapTile(moves[2]) + "dump\n" + tapTile(moves[1]) + "dump\n");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(boardOf(dumps[1]), boardOf(dumps[0]));
    EXPECT_EQ(textOf(nodeLine(dumps[1], "tutorialLabel")), textOf(nodeLine(dumps[0], "tutorialLabel")));
    EXPECT_TRUE(isVisible(nodeLine(dumps[1], "tutorialLabel")));
    EXPECT_TRUE(isVisible(nodeLine(dumps[1], "tutorialPointer")));
    EXPECT_FALSE(isVisible(nodeLine(dumps[1], "hintsItem"))) << "the tutorial keeps HINTS out of sight";
    // Not the marked block: nothing moves. The marked one: it does.
    EXPECT_EQ(boardOf(dumps[2]), boardOf(dumps[1]));
    EXPECT_NE(boardOf(dumps[3]), boardOf(dumps[2]));
}

// The settings pop-up open over a moved board: still open after the turn, the keyboard's ring on
// the button it was on, its switches work, and CLOSE gives the board back with its move.
TEST_F(FrameChangeE2ETest, AnOpenSettingsPopUpSurvivesTurningTheScreen) {
    const std::vector<std::string> dumps =
        play(10, "wait 2\n" + tapTile(levelTable[10].moves[0]) +
                     "dump\ntap-node menuItem\nwait 1\nkey Tab\nkey Down\nframe 1920x1080\ndump\n"
                     "tap-node musicItem\nwait 0.2\n"
                     "dump\ntap-node closeItem\nwait 1\ndump\n");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_TRUE(isVisible(nodeLine(dumps[1], "settingsLayer")));
    EXPECT_EQ(field(dumps[1], "dimLayer", "opacity"), "150");
    EXPECT_EQ(textOf(nodeLine(dumps[1], "musicValueLabel")), "ON");
    DumpRect ring, sound;
    ASSERT_TRUE(isVisible(nodeLine(dumps[1], "keyFocus"))) << "the keyboard's ring after the turn";
    ASSERT_TRUE(rectOf(nodeLine(dumps[1], "keyFocus"), ring));
    ASSERT_TRUE(rectOf(nodeLine(dumps[1], "soundItem"), sound));
    const float x = ring.left + ring.width / 2, y = ring.top + ring.height / 2;
    EXPECT_TRUE(x > sound.left && x < sound.right() && y > sound.top && y < sound.bottom())
        << "on SOUND still";
    EXPECT_EQ(textOf(nodeLine(dumps[2], "musicValueLabel")), "OFF");
    EXPECT_FALSE(isVisible(nodeLine(dumps[3], "settingsLayer")));
    EXPECT_EQ(boardOf(dumps[3]), boardOf(dumps[0]));
    EXPECT_TRUE(isVisible(nodeLine(dumps[3], "undoItem")));
}

// Level 2 - 5 with SHAPES on, run into its dead end: after each turn the symbols stand on the
// blocks where they are now and NO MOVES LEFT is still said, until UNDO. Then the keyboard's ring,
// moved off its first block, stays on that block over a turn, and Enter moves it.
TEST_F(FrameChangeE2ETest, ADeadEndItsShapesAndTheKeyRingSurviveTurningTheScreen) {
    const std::string shapesOn =
        "wait 2\ntap-node menuItem\nwait 1\ntap-node shapesItem\nwait 0.2\ntap-node closeItem\nwait 1\n";
    const std::vector<std::string> dumps =
        play(14, shapesOn + tapTile(9) + tapTile(7) + tapTile(3) + tapTile(0) +
                     "dump\nframe 1136x640\ndump\nframe 640x1136\ndump\nkey U\nwait 1\ndump\n"
                     "key Tab\nkey Right\ndump\nframe 1136x640\ndump\nkey Enter\nwait 1\ndump\n");
    ASSERT_EQ(dumps.size(), 7u);
    const auto deadEnd = boardOf(dumps[0]);
    ASSERT_NE(deadEnd.at("shapeSprites[13]"), "hidden") << "shapes are on, on the moved block";
    ASSERT_TRUE(isVisible(nodeLine(dumps[0], "deadEndLabel")));
    for (int turned : {1, 2}) {
        SCOPED_TRACE(turned);
        EXPECT_EQ(boardOf(dumps[turned]), deadEnd);
        EXPECT_TRUE(isVisible(nodeLine(dumps[turned], "deadEndLabel")));
        EXPECT_EQ(field(dumps[turned], "deadEndLabel", "opacity"), "255");
    }
    EXPECT_FALSE(isVisible(nodeLine(dumps[3], "deadEndLabel"))) << "UNDO takes it away";
    // A symbol on every block, and none on an empty cell, at every step.
    for (size_t d = 0; d < dumps.size(); ++d) {
        for (const auto& [name, shown] : boardOf(dumps[d])) {
            if (name.rfind("tileSprites[", 0) != 0) continue;
            const std::string shape = "shapeSprites[" + name.substr(12);
            EXPECT_EQ(shown != "hidden", isVisible(nodeLine(dumps[d], shape))) << d << " " << shape;
        }
    }

    const int ringed = ringedCell(dumps[4]);
    ASSERT_GE(ringed, 0);
    EXPECT_EQ(ringedCell(dumps[5]), ringed) << "the ring after the turn";
    EXPECT_TRUE(isVisible(nodeLine(dumps[5], "dotSprites[" + std::to_string(ringed) + "]")));
    EXPECT_FALSE(isVisible(nodeLine(dumps[6], "dotSprites[" + std::to_string(ringed) + "]")))
        << "Enter moved the ringed block";
}

// The level selection on its third page stays there, with the keyboard's ring on its level, and its
// levels still open.
TEST_F(FrameChangeE2ETest, TheLevelSelectionPageSurvivesTurningTheScreen) {
    const std::vector<std::string> dumps =
        play(5,
             "wait 2\ntap-node menuItem\nwait 1\ntap-node quitItem\nwait 2\ntap-node nextItem\nwait 1\n"
             "tap-node nextItem\nwait 1.5\nkey Tab\nkey Down\ndump\nframe 1200x1500\ndump\n"
             "tap-node tileSprites[0]\nwait 3\ndump\n");
    ASSERT_EQ(dumps.size(), 3u);
    const int ringed = ringedCell(dumps[0], "numberSprites");
    ASSERT_GT(ringed, 0) << "the ring went on from the first level";
    EXPECT_EQ(ringedCell(dumps[1], "numberSprites"), ringed) << "the keyboard's ring after the turn";
    EXPECT_EQ(textOf(nodeLine(dumps[0], "setLabel")), "SET - 3");
    EXPECT_EQ(textOf(nodeLine(dumps[1], "setLabel")), "SET - 3");
    EXPECT_EQ(boardOf(dumps[1]), boardOf(dumps[0]));
    EXPECT_TRUE(isVisible(nodeLine(dumps[1], "nextItem")));
    EXPECT_NE(dumps[2].substr(0, dumps[2].find('\n')).find("\"kind\":\"GameScene\""), std::string::npos);
    EXPECT_EQ(textOf(nodeLine(dumps[2], "levelLabel")).substr(0, 4), "3 - ");
}

// The endless run chosen on its page, the screen turned as the page slides away: the run starts,
// laid out for the new frame, and the endless level keeps its board over a turn back.
TEST_F(FrameChangeE2ETest, TheEndlessRunChosenAsTheScreenTurnsStartsInTheNewFrame) {
    const std::vector<std::string> dumps =
        play(59, playLevels(59, 59) + "tap-node endlessItem\nframe 1920x1080\nwait 3\ndump\nframe 640x1136\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(textOf(nodeLine(dumps[0], "levelLabel")), "7 - 1");
    DumpRect area;
    ASSERT_TRUE(rectOf(dumps[0].substr(0, dumps[0].find('\n')), area));
    EXPECT_EQ(area.left, 656);
    EXPECT_TRUE(isVisible(nodeLine(dumps[0], "undoItem")));
    EXPECT_EQ(textOf(nodeLine(dumps[1], "levelLabel")), "7 - 1");
    EXPECT_EQ(boardOf(dumps[1]), boardOf(dumps[0]));
}

// The editor: a recorded move and the open lane pop-up are still there after the turn.
TEST_F(FrameChangeE2ETest, TheEditorsBoardSurvivesTurningTheScreen) {
    const std::vector<std::string> dumps = play(0,
                                                "wait 1\ntap-node DOT\ntap-node tileSprites[1]\ntap-node "
                                                "DONE\ntap-node LANE\ndump\nframe 1080x1080\ndump\n",
                                                "--editor");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(boardOf(dumps[1]), boardOf(dumps[0]));
    EXPECT_TRUE(isVisible(nodeLine(dumps[1], "laneSettingLayer")));
    EXPECT_TRUE(isVisible(nodeLine(dumps[1], "RESET"))) << "still in Ready mode";
}

}  // namespace
