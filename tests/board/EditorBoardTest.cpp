#include "game/board/EditorBoard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "game/board/Board.h"
#include "game/board/Tables.h"

namespace {

// The editable part of a board, for before/after comparisons.
struct Cells {
    std::vector<int> kinds, states, homeLanes;
    int emptyTileIndex;
    std::vector<int> recordedMoves;
    bool operator==(const Cells& o) const {
        return kinds == o.kinds && states == o.states && homeLanes == o.homeLanes &&
               emptyTileIndex == o.emptyTileIndex && recordedMoves == o.recordedMoves;
    }
};

Cells cellsOf(const EditorBoard& b) {
    Cells c{{}, {}, {}, b.emptyTileIndex, b.recordedMoves};
    for (int i = 0; i < b.cellCount(); ++i) {
        c.kinds.push_back(b.kindAt(i));
        c.states.push_back(b.stateAt(i));
        c.homeLanes.push_back(b.homeLaneAt(i));
    }
    return c;
}

EditorBoard freshBoard(int width, int height) {
    EditorBoard board;
    board.load(freshLevel(Level{}, width, height));
    return board;
}

TEST(EditorBoard, FreshLevelIsEmptyCellsOnEveryLane) {
    Level base{};
    base.moves[0] = 7;  // past the counts: kept
    base.themeIndex = 5;
    struct Case {
        int width, height, lanes;
    } cases[] = {{1, 1, 1}, {1, 3, 2}, {3, 2, 3}, {3, 10, 7}};
    for (const Case& c : cases) {
        const Level level = freshLevel(base, c.width, c.height);
        EXPECT_EQ(level.size, vela::Size(static_cast<float>(c.width), static_cast<float>(c.height)));
        EXPECT_EQ(level.themeIndex, 0);
        EXPECT_EQ(level.laneCount, c.lanes) << c.width << " x " << c.height;
        EXPECT_EQ(level.moveCount, 0);
        EXPECT_EQ(level.moves[0], 7);
        EditorBoard board;
        board.load(level);
        EXPECT_EQ(board.laneCount, c.lanes);
        EXPECT_EQ(board.emptyTileIndex, c.width * c.height - 1) << "the last empty cell";
        for (int i = 0; i < board.cellCount(); ++i) EXPECT_EQ(board.kindAt(i), EditorBoard::EmptyCell);
    }
}

TEST(EditorBoard, TogglesCycleAndTheLanesFollow) {
    // 2 x 3: lanes 0 {(0,2)}, 1 {(0,0),(0,1),(1,2)}, 2 {(1,0),(1,1)}.
    EditorBoard board = freshBoard(2, 3);
    ASSERT_EQ(board.laneCount, 3);
    for (int i : {0, 1, 2, 3}) ASSERT_EQ(board.toggleTile(i), EditResult::Done);
    EXPECT_EQ(board.kindAt(0), EditorBoard::Block);
    EXPECT_EQ(board.homeLaneAt(0), 1);
    EXPECT_EQ(board.homeLaneAt(1), 2);
    EXPECT_EQ(board.emptyTileIndex, 5);

    // (0,2) block, then hole: its diagonal holds nothing else, so the lanes are numbered again.
    board.toggleTile(4);
    board.toggleTile(4);
    EXPECT_EQ(board.kindAt(4), EditorBoard::Hole);
    EXPECT_EQ(board.stateAt(4), -1);
    EXPECT_EQ(board.laneCount, 2);
    EXPECT_EQ(board.homeLaneAt(0), 0);
    EXPECT_EQ(board.homeLaneAt(1), 1);
    // Back to an empty cell, which becomes the last empty cell in row order... and the
    // last empty cell stays the empty tile when a toggle removes the last one.
    board.toggleTile(4);
    EXPECT_EQ(board.kindAt(4), EditorBoard::EmptyCell);
    EXPECT_EQ(board.emptyTileIndex, 5);
    board.toggleTile(5);
    EXPECT_EQ(board.emptyTileIndex, 4);
    board.toggleTile(4);
    EXPECT_EQ(board.lastEmptyPosition(), -1);
    EXPECT_EQ(board.emptyTileIndex, 4);
    EXPECT_EQ(board.toggleTile(-1), EditResult::Ignored);
}

// The recording read from the front is a solution the play board accepts move by move,
// and RESET gives back the solved board that was scrambled.
TEST(EditorBoard, ScrambleRecordsTheSolutionAndResetUndoesIt) {
    std::mt19937 random(12);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // 2 x 4, blocks everywhere but the empty top right cell and perhaps a hole in a
        // bottom corner (a corner hole leaves every block reachable).
        EditorBoard board = freshBoard(2, 4);
        for (int i = 0; i < 7; ++i) board.toggleTile(i);
        const int hole = static_cast<int>(random() % 3) - 1;
        if (hole >= 0) board.toggleTile(hole);
        for (int lane = 0; lane < board.laneCount; ++lane)
            ASSERT_TRUE(board.setLaneColor(lane, static_cast<int>(random() % 3)));
        const Cells solved = cellsOf(board);

        // Scramble until every block has a dot: a block left without one would read as a
        // second empty tile.
        auto everyBlockMoved = [&] {
            for (int i = 0; i < board.cellCount(); ++i)
                if (board.kindAt(i) == EditorBoard::Block && board.stateAt(i) == 0) return false;
            return true;
        };
        while (!everyBlockMoved() && board.recordedMoves.size() < kMaxMoves) {
            std::vector<int> starts;
            for (int d = 0; d < kDirectionCount; ++d) {
                const int n = board.getAdjacentTileIndex(board.emptyTileIndex, d);
                if (n >= 0 && board.canStartMove(n)) starts.push_back(n);
            }
            ASSERT_FALSE(starts.empty());
            ASSERT_EQ(board.recordMove(starts[random() % starts.size()]), EditResult::Done);
        }
        ASSERT_TRUE(everyBlockMoved());

        const Level level = board.capture(Level{});
        Board play;
        ASSERT_EQ(play.load(level), LoadResult::Ok);
        EXPECT_EQ(play.emptyTileIndex, board.emptyTileIndex);
        for (int k = 0; k < level.moveCount; ++k) {
            EXPECT_FALSE(play.isSolved()) << "before move " << k;
            ASSERT_TRUE(play.move(level.moves[k])) << "move " << k;
        }
        EXPECT_TRUE(play.isSolved());

        ASSERT_EQ(board.reset(), EditResult::Done);
        EXPECT_EQ(cellsOf(board), solved);
    }
}

TEST(EditorBoard, RefusalsLeaveTheBoardAlone) {
    Level full = freshLevel(Level{}, 1, 2);
    full.tileStates[0] = 1;
    full.tileStates[1] = 1;
    full.moveCount = 1;
    EditorBoard board;
    board.load(full);
    const Cells before = cellsOf(board);
    EXPECT_EQ(board.recordMove(0), EditResult::NoEmptyCell);
    EXPECT_EQ(board.reset(), EditResult::NoEmptyCell);
    EXPECT_EQ(board.recordMove(-1), EditResult::Ignored);
    EXPECT_EQ(cellsOf(board), before);

    EditorBoard shuttle = freshBoard(1, 2);
    shuttle.toggleTile(0);
    EXPECT_EQ(shuttle.reset(), EditResult::Ignored) << "nothing recorded";
    for (int n = 0; n < kMaxMoves; ++n) ASSERT_EQ(shuttle.recordMove(n % 2), EditResult::Done);
    const Cells atLimit = cellsOf(shuttle);
    EXPECT_EQ(shuttle.recordMove(0), EditResult::RecordingFull);
    EXPECT_EQ(cellsOf(shuttle), atLimit);

    for (auto [lane, color] : {std::pair{-1, 0}, {kMaxLanes, 0}, {0, 3}, {0, -1}})
        EXPECT_FALSE(shuttle.setLaneColor(lane, color)) << lane << " " << color;
    EXPECT_EQ(shuttle.laneColors[0], 0);
}

TEST(EditorBoard, TableLevelsComeBackWhole) {
    for (int i = 0; i < kLevelCount; ++i) {
        EditorBoard board;
        board.load(levelTable[i]);
        const Level captured = board.capture(levelTable[i]);
        Level expected = levelTable[i];
        expected.themeIndex = 0;
        EXPECT_EQ(0, std::memcmp(&captured, &expected, sizeof(Level))) << "level " << i;
    }
}

}  // namespace
