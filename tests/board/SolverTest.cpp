#include "game/board/Solver.h"

#include <gtest/gtest.h>

#include "game/board/Board.h"
#include "game/board/Tables.h"
#include "game/board/LevelGenerator.h"  // random fixtures

namespace {

struct Count {
    uint64_t solutions = 0;
    double success = 0;
};

// Every tap sequence, one by one, on the real board: slow, simple and independent of
// the solver's memo and pruning.
Count enumerate(Board& board) {
    // With no taps left the sequence is a leaf: one solution and success 1 if solved, otherwise
    // nothing.
    if (board.movesLeft() == 0) return {board.isSolved() ? 1u : 0u, board.isSolved() ? 1.0 : 0.0};
    Count total;
    int legal = 0;
    for (int d = 0; d < kDirectionCount; ++d) {
        const int from = board.getAdjacentTileIndex(board.emptyTileIndex, d);
        if (!board.canMove(from)) continue;
        ++legal;
        board.move(from);
        const Count child = enumerate(board);
        // Puts the empty tile back before the next direction is looked up; without it, sibling
        // branches would start from the wrong board.
        board.undo();
        total.solutions += child.solutions;
        total.success += child.success;
    }
    // Legal taps are equally likely, so success is the mean of the branches while solutions add
    // up: branches of 1 and 0 give 0.5. A dead end with taps left keeps 0 and skips a division by
    // zero.
    if (legal > 0) total.success /= legal;
    return total;
}

TEST(Solver, AgreesWithPlainEnumeration) {
    std::vector<Level> levels(levelTable, levelTable + 16);
    GenerateOptions options;
    options.width = 3;
    options.height = 4;
    options.holesMin = 1;
    options.holesMax = 3;
    options.colors = 3;
    options.themeIndex = 6;
    options.moves = 11;
    for (uint64_t seed = 1; seed <= 6; ++seed) levels.push_back(*generateLevel(options, seed));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Enumeration cost multiplies with the number of moves, so longer levels are left out.
        if (levels[i].moveCount > 14) continue;
        Board board;
        ASSERT_EQ(board.load(levels[i]), LoadResult::Ok);
        const Count expected = enumerate(board);
        const SolveResult got = solveLevel(levels[i]);
        EXPECT_TRUE(got.loaded);
        EXPECT_EQ(got.solutions, expected.solutions) << "level " << i;
        EXPECT_NEAR(got.randomSuccess, expected.success, 1e-12) << "level " << i;
        EXPECT_GE(got.solutions, 1u) << "level " << i;
    }
}

TEST(Solver, SmallLevelsByHand) {
    // Level 0: one way through three boards, and random taps cannot go wrong.
    const SolveResult zero = solveLevel(levelTable[0]);
    EXPECT_EQ(zero.solutions, 1u);
    EXPECT_EQ(zero.states, 3u);
    EXPECT_EQ(zero.randomSuccess, 1.0);
    EXPECT_NEAR(zero.difficulty, std::log2(3.0), 1e-12);
    // Level 3: the first tap is a coin toss between the two blocks beside the empty tile.
    EXPECT_EQ(solveLevel(levelTable[3]).randomSuccess, 0.5);

    // One block holding every move a record can have (an editor recording can give it all of
    // them): it slides back and forth on a 1 x 2 board, one board for each count of moves left.
    Level shuttle{};
    shuttle.size = vela::Size(1, 2);
    shuttle.laneCount = 1;
    shuttle.tileStates[0] = kMaxMoves;
    shuttle.moveCount = kMaxMoves;
    for (int k = 0; k < kMaxMoves; ++k) shuttle.moves[k] = k % 2;
    const SolveResult all = solveLevel(shuttle);
    EXPECT_TRUE(all.loaded);
    EXPECT_EQ(all.solutions, 1u);
    EXPECT_EQ(all.states, static_cast<uint64_t>(kMaxMoves + 1));
    shuttle.tileStates[0] = kMaxMoves + 1;
    EXPECT_FALSE(solveLevel(shuttle).loaded) << "more moves than a record holds";
}

TEST(Solver, RefusesWhatTheBoardRefusesAndStopsAtTheLimit) {
    Level noEmpty = levelTable[0];
    noEmpty.tileStates[2] = 1;
    EXPECT_FALSE(solveLevel(noEmpty).loaded);

    const SolveResult stopped = solveLevel(levelTable[59], 1000);
    EXPECT_TRUE(stopped.loaded);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.states, 1001u);
    EXPECT_EQ(stopped.solutions, 0u);
}

// What players get: the shipped levels keep the shape and difficulty rules.
TEST(ShippedLevels, KeepTheirShapesAndRiseInDifficulty) {
    const int setZeroThemes[] = {0, 2, 1, 3, 8, 6, 5, 11, 9, 6};
    double setMean[kSetCount] = {};
    for (int i = 0; i < kLevelCount; ++i) {
        SCOPED_TRACE(i);
        const Level& level = levelTable[i];
        const int w = static_cast<int>(level.size.width);
        const int h = static_cast<int>(level.size.height);
        EXPECT_TRUE(w >= 1 && w <= 3 && h >= 3 && h <= 8);
        EXPECT_TRUE(level.laneCount >= 2 && level.laneCount <= 5);
        if (i < 10) {
            EXPECT_EQ(level.themeIndex, setZeroThemes[i]);
        }
        if (i >= 4) {
            EXPECT_GE(level.moveCount, 6);
        }
        if (i == 4 || i == 6 || i == 7) {
            EXPECT_EQ(level.moveCount, 6);
        }
        if (i != 59) {
            EXPECT_LT(level.moveCount, levelTable[59].moveCount);
        }
        const SolveResult r = solveLevel(level);
        if (i >= 8) {
            EXPECT_LE(r.randomSuccess, 0.1);
        }
        // Level 37 adds its share to setMean[3]. Sets are compared by mean, so a single level may
        // be easier than the one before it.
        setMean[i / 10] += r.difficulty / kLevelsPerSet;
    }
    EXPECT_EQ(levelTable[59].moveCount, 36);
    for (int s = 1; s < kSetCount; ++s) EXPECT_GT(setMean[s], setMean[s - 1]) << "set " << s;
}

}  // namespace
