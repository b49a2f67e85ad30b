/*
 * Pins the numbers of the three board layouts (play, level selection and editor) and of the hit
 * tests that turn a point into a tile index. Each test loads a board, lays it out for a given
 * visible size and compares the layout's fields, or the tile found for a point, with values worked
 * out by hand. Most comparisons are exact, floats included, so a change in rounding or in the
 * order of the arithmetic shows up here.
 */
#include "game/board/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/board/Tables.h"
#include "tests/board/LoadedBoard.h"

namespace {

using board_test::loaded;

TEST(BoardLayout, BaseScaleByBoardWidthAndAspectFactor) {
    Level wide{};
    wide.size = vela::Size(5, 3);
    wide.laneCount = 1;
    // A board without an empty cell is refused on loading, so the last of the 15 cells stays 0 and
    // the other 14 become blocks.
    wide.tileStates[14] = 0;
    for (int i = 0; i < 14; ++i) wide.tileStates[i] = 1;
    struct Case {
        const char* name;
        Level level;
        float w;
        float base;
        int scaleCase;
    };
    const Case cases[] = {
        {"1 x 3, odd row reaching 1.5", levelTable[0], 168.0f, 0.75f, 2},
        {"3 columns, odd row reaching column 2", levelTable[59], 392.0f, 0.65f, 4},
        {"5 columns", wide, 616.0f, 0.9f, 0},
    };
    for (const Case& c : cases) {
        const BoardLayout layout = layoutBoard(loaded(c.level), vela::Size(360, 640));
        // Widths are in unscaled cells of 112 points, with odd rows shifted right by half a cell:
        // 1.5 * 112 = 168, 3.5 * 112 = 392 and 5.5 * 112 = 616.
        EXPECT_EQ(layout.boardRight, c.w) << c.name;
        EXPECT_EQ(layout.baseScale, c.base) << c.name;
        EXPECT_EQ(layout.scaleCase, c.scaleCase) << c.name;
        EXPECT_EQ(layout.scale, c.base) << c.name << ": 9:16 keeps the base scale";
        EXPECT_EQ(layout.logLines.size(), c.scaleCase > 0 ? 4u : 3u) << c.name;
    }

    struct Aspect {
        const char* name;
        vela::Size visible;
        float factor;
    };
    // The factor follows height over width: 640 / 480 = 1.33 gives 0.8, 480 / 320 = 1.5 gives 0.9,
    // and 1.6 and 1.78 give 1. The 1.4 row pins that exact ratio to 0.8.
    const Aspect aspects[] = {
        {"3:4", {480, 640}, 0.8f},   {"2:3", {320, 480}, 0.9f},         {"9:16", {360, 640}, 1.0f},
        {"10:16", {400, 640}, 1.0f}, {"exactly 1.4", {500, 700}, 0.8f}, {"wide", {640, 360}, 0.8f},
    };
    for (const Aspect& a : aspects) {
        EXPECT_EQ(boardAspectFactor(a.visible), a.factor) << a.name;
        const BoardLayout layout = layoutBoard(loaded(levelTable[0]), a.visible);
        EXPECT_EQ(layout.scale, static_cast<float>(0.75 * a.factor)) << a.name;
        EXPECT_EQ(layout.tileWidth, 112.0f * layout.scale) << a.name;
        EXPECT_EQ(layout.tileHeight, 56.0f * layout.scale) << a.name;
        // The play board cuts the lift to a whole number: at 9:16, 10 * 0.75 = 7.5 becomes 7.
        EXPECT_EQ(layout.dotLift, static_cast<int>(10.0f * layout.scale)) << a.name;
    }
}

TEST(BoardLayout, LogLinesAreReadyForTheLog) {
    const BoardLayout layout = layoutBoard(loaded(levelTable[0]), vela::Size(320, 480));
    ASSERT_EQ(layout.logLines.size(), 4u);
    EXPECT_EQ(layout.logLines[0], "Scale 168.000000 2");
    // scale 0.675: L = 0, R = nearest(1.5 * 75.6) = 113
    EXPECT_EQ(layout.logLines[1], "Real Width: 0.675000 0.000000 113.000000");
    // Rows overlap by half a tile, so three rows span two tile heights: 2 * 37.8 = 75.6. The float
    // lands just below that, hence 75.59. Searching backwards from position 0 can match only at
    // the start, which leaves the last printed digits open.
    EXPECT_EQ(layout.logLines[2].rfind("Real Height: 0.000000 75.59", 0), 0u) << layout.logLines[2];
    EXPECT_EQ(layout.logLines[3].rfind("Tile Height: 37.79", 0), 0u) << layout.logLines[3];
}

// The occupied part of the board (holes left out) is centred on the screen.
TEST(BoardLayout, OccupiedCellsAreCentredWhateverHolesSurroundThem) {
    const vela::Size visible(360, 640);
    for (int i : {0, 1, 2, 3, 59}) {
        const Board board = loaded(levelTable[i]);
        const BoardLayout layout = layoutBoard(board, visible);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int y = 0; y < board.height; ++y) {
            for (int x = 0; x < board.width; ++x) {
                // Holes must not widen the box, because the layout centres only the cells that are
                // not holes.
                if (board.boardStates[x][y] == -1) continue;
                const vela::Vec2 p = layout.tilePositions[x][y];
                minX = std::min(minX, p.x - layout.tileWidth / 2);
                maxX = std::max(maxX, p.x + layout.tileWidth / 2);
                minY = std::min(minY, p.y - layout.tileHeight / 2);
                maxY = std::max(maxY, p.y + layout.tileHeight / 2);
            }
        }
        EXPECT_NEAR((minX + maxX) / 2, visible.width / 2, 1.5f) << "level " << i;
        EXPECT_NEAR((minY + maxY) / 2, visible.height / 2, 0.5f) << "level " << i;
    }

    // Level 59 above two rows of holes and beside a column of holes on the right:
    // every cell keeps its place.
    const Level& inner = levelTable[59];
    Level framed{};
    framed.size = vela::Size(4, 9);
    framed.laneCount = inner.laneCount;
    std::copy(inner.laneColorIndexes, inner.laneColorIndexes + kMaxLanes, framed.laneColorIndexes);
    // Zeroed states would be empty cells, which count as occupied and would shift the centre, so
    // the whole 4 x 9 grid starts as holes.
    std::fill(framed.tileStates, framed.tileStates + 36, -1);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Moving up by two rows keeps each row odd or even, and with it the row's half-cell
            // shift; one row would swap them. The stride changes from 3 to 4, so cell (1, 1) goes
            // from index 4 to 1 + 3 * 4 = 13.
            framed.tileStates[x + (y + 2) * 4] = inner.tileStates[x + y * 3];
            framed.tileLaneIndexes[x + (y + 2) * 4] = inner.tileLaneIndexes[x + y * 3];
        }
    }
    const BoardLayout a = layoutBoard(loaded(inner), visible);
    const BoardLayout b = layoutBoard(loaded(framed), visible);
    EXPECT_EQ(a.scale, b.scale);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_NEAR(a.tilePositions[x][y].x, b.tilePositions[x][y + 2].x, 1e-3f);
            EXPECT_NEAR(a.tilePositions[x][y].y, b.tilePositions[x][y + 2].y, 1e-3f);
        }
    }
}

TEST(BoardLayout, LevelSelectionRoundsTileSizes) {
    const Board board = loaded(levelSelectionBoard);
    const BoardLayout layout = layoutLevelSelectionBoard(board, vela::Size(320, 480));
    EXPECT_EQ(layout.baseScale, 0.7f) << "2.5 cells wide";
    // 0.9 is a double here, so the product is narrowed to float once; 0.9f could give a different
    // last bit and fail the exact comparison.
    EXPECT_EQ(layout.scale, static_cast<float>(0.7f * 0.9));
    EXPECT_EQ(layout.tileWidth, 71.0f);   // 70.56
    EXPECT_EQ(layout.tileHeight, 35.0f);  // 35.28
    EXPECT_EQ(layout.dotLift, 7);         // 12 * 0.63
    // 2.5 * 70.56 = 176.4 rounds to 176, whereas the rounded width would give 2.5 * 71 = 177.5.
    EXPECT_EQ(layout.realRight, 176.0f) << "R from the unrounded width: 2.5 * 70.56";
    EXPECT_TRUE(layout.logLines.empty());
    // Whole tile sizes place the cells on whole points and half points.
    EXPECT_EQ(layout.tilePositions[1][0].x - layout.tilePositions[0][0].x, 71.0f);
    // Rows 0 and 2 lie one whole tile height apart, since each row rises by half a tile.
    EXPECT_EQ(layout.tilePositions[0][2].y - layout.tilePositions[0][0].y, 35.0f);
}

TEST(BoardHitTest, SegmentsCrossOnlyStrictly) {
    struct Case {
        const char* name;
        vela::Vec2 a, b, c, d;
        bool cross;
    };
    // Touching is not crossing: in the second case (1, 1) lies on the line from (0, 2) to (2, 0),
    // yet the answer is false.
    const Case cases[] = {
        {"an X", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
        {"an end on the other segment", {0, 0}, {1, 1}, {0, 2}, {2, 0}, false},
        {"a shared end point", {0, 0}, {1, 1}, {1, 1}, {2, 0}, false},
        {"collinear and overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
        {"apart", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(segmentsCross(c.a, c.b, c.c, c.d), c.cross) << c.name;
}

TEST(BoardHitTest, RaisedDiamondsInRowOrder) {
    // Level 0 on 360 x 640: scale 0.75, cells 84 x 42, dotLift 7. Centres (159, 299),
    // (201, 320), (159, 341); raised diamond centres 7 higher.
    const Board board = loaded(levelTable[0]);
    const BoardLayout layout = layoutBoard(board, vela::Size(360, 640));
    // The points below are worked out from these centres and this lift, so a changed layout stops
    // the test here instead of failing case after case.
    ASSERT_EQ(layout.tilePositions[0][0], vela::Vec2(159, 299));
    ASSERT_EQ(layout.tilePositions[0][1], vela::Vec2(201, 320));
    ASSERT_EQ(layout.dotLift, 7);
    struct Case {
        const char* name;
        vela::Vec2 point;
        int tile;
    };
    // A point is inside when |dx| / 42 + |dy| / 21 from the raised centre is at most 1. (180,
    // 316.5) gives 0.5 + 0.5 = 1 for both cells 0 and 1, and the lower row wins. (196, 304) is 23
    // below the raised centre of cell 1, outside its diamond, but gives 37 / 42 + 2 / 21 = 0.98
    // for cell 0.
    const Case cases[] = {
        {"centre of the raised face", {159, 306}, 0},
        {"shared edge of rows 0 and 1 goes to row 0", {180, 316.5f}, 0},
        {"just past the shared edge", {181, 317.5f}, 1},
        {"a vertex", {201, 348}, 1},
        {"the side of block 0 below its top face", {159, 282}, -1},
        {"the side of block 1 below its top face", {196, 304}, 0},
        {"far below a centre", {159, 100}, -1},
        {"far above a centre", {159, 600}, -1},
        {"far right of a centre", {350, 306}, -1},
        {"outside every cell", {40, 40}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getSelectedTileIndexForCoord(board, layout, c.point), c.tile) << c.name;
    }
}

TEST(EditorLayout, WholePointsByBoardWidth) {
    struct Case {
        int width;
        float scale;
        int tileWidth, tileHeight;
        float dotLift;
    } cases[] = {{1, 0.9f, 100, 50, 9.0f}, {2, 0.75f, 84, 42, 7.5f}, {3, 0.7f, 78, 39, 7.0f}};
    // Editor sizes are cut, not rounded: 112 * 0.9 = 100.8 becomes 100 and 112 * 0.7 = 78.4
    // becomes 78.
    for (const Case& c : cases) {
        EditorBoard board;
        board.load(freshLevel(Level{}, c.width, 4));
        const EditorLayout layout = layoutEditorBoard(board, vela::Size(320, 480));
        EXPECT_EQ(layout.scale, c.scale) << c.width;
        EXPECT_EQ(layout.tileWidth, c.tileWidth) << c.width;
        EXPECT_EQ(layout.tileHeight, c.tileHeight) << c.width;
        EXPECT_EQ(layout.dotLift, c.dotLift) << c.width << ": not truncated";
    }
}

TEST(EditorLayout, HolesOnTheRightNarrowTheWidestRow) {
    // 3 x 2 with the right cell of both rows a hole: rows reach 2 and 2.5 cells.
    Level level = freshLevel(Level{}, 3, 2);
    // Indexes run along rows of three, so 2 and 5 are the right cells of rows 0 and 1.
    level.tileStates[2] = -1;
    level.tileStates[5] = -1;
    EditorBoard board;
    board.load(level);
    const EditorLayout layout = layoutEditorBoard(board, vela::Size(320, 480));
    // The scale still goes by the grid's three columns (78-point cells); only the widest row
    // shrinks.
    EXPECT_EQ(layout.widest, 2.5f * 78);
    EXPECT_EQ(layout.logLines, std::vector<std::string>{"Max Width: 195.000000"});
    // x0 = (int)(160 - 97.5 + 39); two rows: y0 = (int)(240 - 0 - 39 div 4).
    EXPECT_EQ(layout.tilePositions[0][0], vela::Vec2(101, 231));
    // A hole gets a position too. Row 1 adds half a cell, 39, and rises by 39 div 2 = 19.
    EXPECT_EQ(layout.tilePositions[2][1], vela::Vec2(101 + 39 + 2 * 78, 231 + 19));
}

TEST(EditorLayout, HitTestTakesTheNearestCentreOnly) {
    // 1 x 3 on 320 x 480: cells 100 x 50; centres (135, 215), (185, 240), (135, 265).
    EditorBoard board;
    // The diamonds here are flat, not raised by dotLift. Only the nearest centre's diamond is
    // tried: (135, 300) is nearest to cell 2 but 35 above it, past the half height of 25, so the
    // result is -1. (160, 252.5) is equally far from cells 1 and 2, and the earlier one wins.
    board.load(freshLevel(Level{}, 1, 3));
    const EditorLayout layout = layoutEditorBoard(board, vela::Size(320, 480));
    ASSERT_EQ(layout.tilePositions[0][1], vela::Vec2(185, 240));
    struct Case {
        const char* name;
        vela::Vec2 point;
        int tile;
    } cases[] = {
        {"a centre", {185, 240}, 1},
        {"on the flat diamond's edge", {160, 252.5f}, 1},
        {"inside, near a corner", {234, 240}, 1},
        {"half way between two centres goes to the first in row order", {160, 227.5f}, 0},
        {"nearer cell 2, in no diamond", {135, 300}, -1},
        {"off the board", {10, 10}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getNearestTileIndexForCoord(board, layout, c.point), c.tile) << c.name;
}

}  // namespace
