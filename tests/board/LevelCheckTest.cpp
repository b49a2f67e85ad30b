/*
 * Runs checkLevel over every level in the table, then over altered copies of a few of them, and
 * looks at the problems it returns, each with a property, a cell and a detail. The table must give
 * no problems at all. The other tests lean on that: when the source level passes, whatever is
 * reported for a copy comes from the change made to it.
 */
#include "game/board/LevelCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/board/Tables.h"

namespace {

TEST(LevelCheck, TheCompiledTablePasses) {
    for (int i = 0; i < kLevelCount; ++i) {
        for (const LevelProblem& p : checkLevel(levelTable[i])) {
            // ADD_FAILURE does not stop the test, so one run lists the problems of all levels.
            ADD_FAILURE() << "level " << i << ": " << p.property << " cell " << p.cell << ": " << p.detail;
        }
    }
}

// Each case breaks level 1 (2 x 4: holes 0, 4, 6, 7; empty 2; solution 1, 3, 5, 2) in
// one way and names the rule and the cell the check must report first.
TEST(LevelCheck, NamesTheRuleAndTheCell) {
    struct Case {
        const char* name;
        std::function<void(Level&)> breakIt;
        const char* property;
        int cell;
    };
    // Cell is -1 where the rule concerns the whole level. Swapping moves 1 and 2 turns 1, 3, 5, 2
    // into 1, 5, 3, 2; after the first move the empty tile is 1, which 5 does not touch, so cell 5
    // is named.
    const Case cases[] = {
        {"second empty tile", [](Level& l) { l.tileStates[3] = 0; }, "one empty tile", -1},
        {"state 5", [](Level& l) { l.tileStates[1] = 5; }, "state", 1},
        {"home lane beyond the lanes", [](Level& l) { l.tileLaneIndexes[5] = 2; }, "lane index", 5},
        {"record lane count 3", [](Level& l) { l.laneCount = 3; }, "lane walk", -1},
        {"dots and moves disagree", [](Level& l) { l.moveCount = 5; }, "dot sum", -1},
        {"move into a hole", [](Level& l) { l.moves[2] = 4; }, "move not a hole", 4},
        {"move outside the grid", [](Level& l) { l.moves[2] = 8; }, "move inside the grid", 8},
        {"used entry beyond the grid", [](Level& l) { l.tileStates[8] = 1; }, "unused entries", 8},
        {"move beyond the move count", [](Level& l) { l.moves[4] = 1; }, "unused entries", 4},
        {"colour 2 in theme 2", [](Level& l) { l.laneColorIndexes[1] = 2; }, "third colour", 1},
        {"empty tile on the wrong lane", [](Level& l) { l.tileLaneIndexes[2] = 1; }, "empty tile lane", 2},
        {"an illegal step", [](Level& l) { std::swap(l.moves[1], l.moves[2]); }, "solution", 5},
        {"theme 14", [](Level& l) { l.themeIndex = 14; }, "theme", -1},
        {"size 0", [](Level& l) { l.size = vela::Size(0, 4); }, "size", -1},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the breaks from adding up.
        Level level = levelTable[1];
        c.breakIt(level);
        const std::vector<LevelProblem> problems = checkLevel(level);
        ASSERT_FALSE(problems.empty()) << c.name;
        bool found = false;
        // One break can upset several rules, so the expected problem may stand anywhere in the
        // list; the first is printed only as a help on failure.
        for (const LevelProblem& p : problems)
            found = found || (p.property == c.property && p.cell == c.cell);
        EXPECT_TRUE(found) << c.name << ": first problem " << problems[0].property << " cell "
                           << problems[0].cell;
    }
}

TEST(LevelCheck, ASolutionMustSolveAtItsLastMoveAndNotBefore) {
    // Picks out the first solution problem, because these edits can break other rules too: a third
    // move also upsets the dot sum. An empty string means none was reported.
    auto solutionProblem = [](const Level& level) {
        for (const LevelProblem& p : checkLevel(level)) {
            if (p.property == "solution") return p.detail;
        }
        return std::string();
    };
    Level early = levelTable[0];  // solved after its two moves, but lists a third
    early.moveCount = 3;
    early.moves[2] = 1;
    EXPECT_EQ(solutionProblem(early), "solved after 2 of 3 moves");

    Level unfinished = levelTable[0];  // stops one move short
    unfinished.moveCount = 1;
    // Clears the entry now past the move count, where a leftover move would count as an unused
    // entry in use.
    unfinished.moves[1] = 0;
    EXPECT_EQ(solutionProblem(unfinished), "not solved after the last move");

    Level swapped = levelTable[3];
    std::swap(swapped.moves[0], swapped.moves[1]);  // 0 first: not beside the empty tile
    EXPECT_EQ(solutionProblem(swapped), "move 0 is not legal");
}

}  // namespace
