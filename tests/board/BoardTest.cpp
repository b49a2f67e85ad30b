#include "game/board/Board.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/board/Tables.h"
#include "tests/board/LoadedBoard.h"

namespace {

using board_test::loaded;

// A record from rows of states and home lanes, row 0 first.
Level makeLevel(int w, int h, std::vector<int> colors, std::vector<int> states, std::vector<int> lanes) {
    Level level{};
    level.size = vela::Size(static_cast<float>(w), static_cast<float>(h));
    level.laneCount = static_cast<int>(colors.size());
    std::copy(colors.begin(), colors.end(), level.laneColorIndexes);
    std::copy(states.begin(), states.end(), level.tileStates);
    std::copy(lanes.begin(), lanes.end(), level.tileLaneIndexes);
    for (int s : states) level.moveCount += std::max(s, 0);
    return level;
}

TEST(BoardLanes, WalkNumbersTheWorkedExamples) {
    struct Case {
        int level;
        std::vector<int> laneOfCell;  // per tile index, -2 for holes (not checked)
        std::vector<int> first, last;
    };
    const Case cases[] = {
        {0, {1, 1, 0}, {2, 0}, {2, 1}},
        {1, {-2, 1, 0, 1, -2, 0, -2, -2}, {2, 1}, {5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const Board board = loaded(levelTable[c.level]);
        ASSERT_EQ(board.laneCount, static_cast<int>(c.first.size()));
        for (int i = 0; i < board.cellCount(); ++i) {
            if (c.laneOfCell[i] == -2) continue;
            EXPECT_EQ(board.laneAt(i), c.laneOfCell[i]) << "cell " << i;
        }
        for (int k = 0; k < board.laneCount; ++k) {
            EXPECT_EQ(board.laneFirstTile[k], c.first[k]);
            EXPECT_EQ(board.laneLastTile[k], c.last[k]);
        }
    }
}

TEST(BoardLanes, EveryShippedLevelHasTheRecordsLaneCount) {
    for (int i = 0; i < kLevelCount; ++i) {
        EXPECT_EQ(loaded(levelTable[i]).laneCount, levelTable[i].laneCount) << "level " << i;
    }
}

TEST(BoardLanes, EditorTestWalksAnotherGrid) {
    // All cells of a 1 x 3 board: positions 0 and 1 on lane 1, position 2 on lane 0.
    const LaneWalk walk = walkLanes(1, 3, [](int, int) { return true; });
    EXPECT_EQ(walk.laneCount, 2);
    EXPECT_EQ(walk.boardLanes[0][0], 1);
    EXPECT_EQ(walk.boardLanes[0][1], 1);
    EXPECT_EQ(walk.boardLanes[0][2], 0);
    // A diagonal that fails the test keeps the next lane's number.
    const LaneWalk holes = walkLanes(1, 3, [](int, int y) { return y < 2; });
    EXPECT_EQ(holes.laneCount, 1);
    EXPECT_EQ(holes.boardLanes[0][2], 0);
    EXPECT_EQ(holes.boardLanes[0][0], 0);
    // A full 10 x 10 grid has 14 diagonals; the walk reports them all.
    EXPECT_EQ(walkLanes(10, 10, [](int, int) { return true; }).laneCount, 14);
}

TEST(BoardMoves, LevelOneWorkedExample) {
    Board board = loaded(levelTable[1]);
    struct Step {
        int tapped, emptyBefore, movesLeftInTarget, colorInTarget;
    };
    const Step steps[] = {{1, 2, 1, 0}, {3, 1, 0, 1}, {5, 3, 0, 1}, {2, 5, 0, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tapped);
        EXPECT_FALSE(board.isSolved());
        ASSERT_EQ(board.emptyTileIndex, s.emptyBefore);
        const auto step = board.move(s.tapped);
        ASSERT_TRUE(step);
        EXPECT_EQ(*step, (MoveStep{s.tapped, s.emptyBefore, s.movesLeftInTarget}));
        EXPECT_EQ(board.stateAt(s.emptyBefore), s.movesLeftInTarget);
        EXPECT_EQ(board.colorAt(s.emptyBefore), s.colorInTarget);
        EXPECT_EQ(board.colorAt(s.tapped), 0);
        EXPECT_EQ(board.emptyTileIndex, s.tapped);
    }
    EXPECT_TRUE(board.checkFinish());
    EXPECT_TRUE(board.finished);
    EXPECT_EQ(board.moveHistory, (std::vector<int>{2, 1, 3, 5}));
    EXPECT_FALSE(board.undo()) << "undo is refused once solved";

    Board unfinished = loaded(levelTable[1]);
    for (int tap : {1, 3, 5, 2}) unfinished.move(tap);
    const auto back = unfinished.undo();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (MoveStep{5, 2, 1}));
    EXPECT_EQ(unfinished.stateAt(2), 1);
    EXPECT_EQ(unfinished.emptyTileIndex, 5);
}

TEST(BoardMoves, EveryStoredSolutionSolvesExactlyAtItsLastMove) {
    for (int i = 0; i < kLevelCount; ++i) {
        SCOPED_TRACE(i);
        const Level& level = levelTable[i];
        Board board = loaded(level);
        for (int k = 0; k < level.moveCount; ++k) {
            ASSERT_FALSE(board.isSolved()) << "solved before move " << k;
            ASSERT_TRUE(board.move(level.moves[k])) << "move " << k << " is not legal";
        }
        EXPECT_TRUE(board.isSolved());
        EXPECT_EQ(board.movesLeft(), 0);
    }
}

TEST(BoardMoves, DeadEndIsAnUnsolvedBoardWhereNothingCanMove) {
    // No stored solution passes through a dead end, and a solved board is not one.
    for (int i = 0; i < kLevelCount; ++i) {
        const Level& level = levelTable[i];
        Board board = loaded(level);
        for (int k = 0; k < level.moveCount; ++k) {
            ASSERT_FALSE(board.isDeadEnd()) << "level " << i << " before move " << k;
            board.move(level.moves[k]);
        }
        ASSERT_TRUE(board.isSolved());
        EXPECT_FALSE(board.isDeadEnd()) << "level " << i;
    }

    // 2-5: four taps strand ten moves; undo opens the way again.
    Board board = loaded(levelTable[14]);
    for (int tile : {9, 7, 3, 0}) ASSERT_TRUE(board.move(tile)) << tile;
    EXPECT_TRUE(board.isDeadEnd());
    EXPECT_EQ(board.movesLeft(), 10);
    ASSERT_TRUE(board.undo());
    EXPECT_FALSE(board.isDeadEnd());

    // 1 x 3: the empty tile 2 touches only the spent block 1; block 0 has moves it cannot use.
    EXPECT_TRUE(loaded(makeLevel(1, 3, {0}, {2, 0, 0}, {0, 0, 0})).isDeadEnd());
    EXPECT_FALSE(loaded(makeLevel(1, 3, {0}, {2, 1, 0}, {0, 0, 0})).isDeadEnd());
    EXPECT_FALSE(Board().isDeadEnd()) << "a refused record";
}

TEST(BoardMoves, MoveThenUndoRestoresTheBoardExactly) {
    // Every legal move from every board along every stored solution.
    for (int i = 0; i < kLevelCount; ++i) {
        const Level& level = levelTable[i];
        Board board = loaded(level);
        for (int k = 0; k < level.moveCount; ++k) {
            for (int d = 0; d < kDirectionCount; ++d) {
                const int from = board.getAdjacentTileIndex(board.emptyTileIndex, d);
                if (!board.canMove(from)) continue;
                Board copy = board;
                ASSERT_TRUE(copy.move(from));
                ASSERT_TRUE(copy.undo());
                ASSERT_EQ(copy, board) << "level " << i << " move " << k << " from " << from;
            }
            board.move(level.moves[k]);
        }
        // Undo all brings back the loaded board from the solved one.
        board.undoAll();
        board.finished = false;
        EXPECT_EQ(board, loaded(level)) << "level " << i;
    }
}

TEST(BoardMoves, UndoAllReportsEachSlideWithTheCountItLeft) {
    // Level 1: the two-move block in cell 1 goes into 2 and back into 1. Undoing both
    // passes the block through cell 2 again, so the first slide's count is not the
    // count cell 2 ends with.
    Board board = loaded(levelTable[1]);
    ASSERT_EQ(board.move(1), (MoveStep{1, 2, 1}));
    ASSERT_EQ(board.move(2), (MoveStep{2, 1, 0}));
    EXPECT_EQ(board.undoAll(), (std::vector<MoveStep>{{1, 2, 1}, {2, 1, 2}}));
    EXPECT_EQ(board.stateAt(2), 0);
    EXPECT_EQ(board, loaded(levelTable[1]));
}

TEST(BoardMoves, RefusedMovesAndUndosLeaveTheBoardAlone) {
    // Level 1: the empty tile 2 touches the holes 0 and 4 and the blocks 1 and 5.
    Board board = loaded(levelTable[1]);
    const Board initial = board;
    EXPECT_FALSE(board.undo()) << "nothing recorded";
    EXPECT_FALSE(board.move(0)) << "a hole next to the empty tile";
    EXPECT_FALSE(board.move(2)) << "the empty tile itself";
    EXPECT_FALSE(board.move(3)) << "a block that does not touch the empty tile";
    EXPECT_FALSE(board.move(-1));
    EXPECT_FALSE(board.move(99));
    EXPECT_EQ(board, initial);

    // A spent block beside the empty tile stays put: after 1 and 3, cell 1 holds a
    // colour-1 block with no moves and touches the empty tile 3.
    board.move(1);
    board.move(3);
    ASSERT_TRUE(board.isAdjacentTile(board.emptyTileIndex, 1));
    EXPECT_FALSE(board.isTileActive(1));
    EXPECT_FALSE(board.move(1));

    // Unrecorded moves change the board but leave nothing to undo.
    Board hint = initial;
    ASSERT_TRUE(hint.moveUnrecorded(1));
    EXPECT_TRUE(hint.moveHistory.empty());
    EXPECT_FALSE(hint.undo());
    EXPECT_EQ(hint.emptyTileIndex, 1);
}

TEST(BoardGeometry, IndexesCoordinatesAndNeighbours) {
    Board board = loaded(levelTable[59]);  // 3 x 7
    EXPECT_EQ(board.getTileIndexForCoord(-1, 0), -1);
    EXPECT_EQ(board.getTileIndexForCoord(3, 0), -1);
    EXPECT_EQ(board.getTileIndexForCoord(0, 7), -1);
    EXPECT_EQ(board.getTileIndexForCoord(2, 6), 20);
    EXPECT_EQ(board.getTileCoordForIndex(-1), (TileCoord{-1, -1}));
    EXPECT_EQ(board.getTileCoordForIndex(22), (TileCoord{1, 7})) << "no range test beyond the board";

    struct Case {
        int index, direction, neighbour;
    };
    const Case cases[] = {
        {4, kUpRight, 8},   {4, kDownRight, 2}, {4, kDownLeft, 1}, {4, kUpLeft, 7},  // (1, 1), odd row
        {7, kUpRight, 10},  {7, kDownRight, 4}, {7, kDownLeft, 3}, {7, kUpLeft, 9},  // (1, 2), even row
        {0, kDownLeft, -1}, {0, kUpLeft, -1},   {5, kUpRight, -1}, {19, kUpRight, -1}, {-1, kUpRight, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board.getAdjacentTileIndex(c.index, c.direction), c.neighbour)
            << c.index << " direction " << c.direction;
    }

    // One column: even rows reach up and down through directions 0 and 1, odd rows
    // through 2 and 3.
    Board column = loaded(levelTable[0]);
    EXPECT_EQ(column.getAdjacentTileIndex(0, kUpRight), 1);
    EXPECT_EQ(column.getAdjacentTileIndex(0, kUpLeft), -1);
    EXPECT_EQ(column.getAdjacentTileIndex(1, kUpLeft), 2);
    EXPECT_EQ(column.getAdjacentTileIndex(1, kDownLeft), 0);
    EXPECT_EQ(column.getAdjacentTileIndex(1, kUpRight), -1);
    EXPECT_EQ(column.getAdjacentTileIndex(2, kDownRight), 1);

    EXPECT_TRUE(board.isAdjacentTile(-1, 13));
    EXPECT_TRUE(board.isAdjacentTile(0, -1)) << "an edge cell has a neighbour outside";
    EXPECT_FALSE(board.isAdjacentTile(7, -1)) << "an inner cell has none";
    EXPECT_FALSE(board.isAdjacentTile(7, 8));
}

TEST(BoardLoad, RefusesRecordsItCannotPlay) {
    struct Case {
        const char* name;
        Level level;
        LoadResult expected;
    };
    Level tooManyLanes = makeLevel(10, 10, {0}, std::vector<int>(100, 1), std::vector<int>(100, 0));
    tooManyLanes.tileStates[99] = 0;
    Level badSize = levelTable[0];
    badSize.size = vela::Size(11, 3);
    Level zeroSize = levelTable[0];
    zeroSize.size = vela::Size(0.5f, 3);
    Level badLane = levelTable[0];
    badLane.tileLaneIndexes[0] = 10;
    Level badColor = levelTable[0];
    badColor.laneColorIndexes[1] = 3;
    Level badState = levelTable[0];
    badState.tileStates[0] = -2;
    const Case cases[] = {
        {"no empty tile", makeLevel(1, 3, {0, 1}, {1, 1, 1}, {1, 0, 0}), LoadResult::NoEmptyTile},
        {"empty cells only behind the grid", makeLevel(1, 2, {0}, {1, 1, 0}, {0, 0, 0}),
         LoadResult::NoEmptyTile},
        {"14 lanes", tooManyLanes, LoadResult::TooManyLanes},
        {"11 columns", badSize, LoadResult::BadSize},
        {"no column", zeroSize, LoadResult::BadSize},
        {"home lane 10", badLane, LoadResult::BadLaneIndex},
        {"colour 3", badColor, LoadResult::BadLaneColor},
        {"state -2", badState, LoadResult::BadState},
    };
    for (const Case& c : cases) {
        Board board;
        EXPECT_EQ(board.load(c.level), c.expected) << c.name;
        EXPECT_EQ(board.width, 0) << c.name;
        EXPECT_FALSE(board.move(0)) << c.name;
        EXPECT_FALSE(board.isSolved()) << c.name;
    }
    // A hole may carry any lane index.
    Level holeLane = levelTable[1];
    holeLane.tileLaneIndexes[0] = 57;
    EXPECT_EQ(Board().load(holeLane), LoadResult::Ok);
}

TEST(BoardLoad, SeveralEmptyCellsAndShortLaneLists) {
    // Cells 0 and 2 are 0: the highest is the empty tile, the other a spent block.
    const Board board = loaded(makeLevel(1, 3, {0, 1}, {0, 1, 0}, {1, 1, 0}));
    EXPECT_EQ(board.emptyTileIndex, 2);
    EXPECT_FALSE(board.isTileActive(0));
    EXPECT_EQ(board.colorAt(0), 1);

    // The record names one lane colour, the walk finds two: the extra lane is colour 0.
    const Board shortList = loaded(makeLevel(1, 3, {1}, {1, 1, 0}, {0, 0, 0}));
    EXPECT_EQ(shortList.laneCount, 2);
    EXPECT_EQ(shortList.laneColors[0], 1);
    EXPECT_EQ(shortList.laneColors[1], 0);
}

}  // namespace
