/*
 * Checks the constant tables against rules that code reading them by index relies on: which theme
 * entries repeat others, how the level selection board is laid out, and that level entries beyond
 * a board's cells stay 0. A few exact colours are spot checks that would show shifted rows or
 * entries.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "game/board/Board.h"
#include "game/board/Tables.h"

namespace {

TEST(Tables, ThemeColoursKeepTheirRoles) {
    for (int t = 0; t < kThemeCount; ++t) {
        SCOPED_TRACE(t);
        const vela::Color3B* theme = themeTable[t];
        EXPECT_EQ(theme[6], theme[4]) << "inverse of colour 0 is block colour 1";
        EXPECT_EQ(theme[7], theme[3]) << "inverse of colour 1 is block colour 0";
        // Entry 5 is the third block colour and entry 8 its inverse; black in both marks a theme
        // with two block colours only.
        if (t < 6) {
            EXPECT_EQ(theme[5], vela::Color3B::BLACK);
            EXPECT_EQ(theme[8], vela::Color3B::BLACK);
        } else {
            EXPECT_NE(theme[5], vela::Color3B::BLACK);
        }
        // Only theme 4 has interface colours that differ from its block colours.
        EXPECT_EQ(theme[1] != theme[3] || theme[2] != theme[4], t == 4);
    }
    EXPECT_EQ(themeTable[0][0], vela::Color3B(238, 241, 231));
    EXPECT_EQ(themeTable[4][1], vela::Color3B(130, 181, 171));
    EXPECT_EQ(themeTable[10][8], vela::Color3B(100, 48, 48));
    EXPECT_EQ(themeTable[13][10], vela::Color3B(208, 216, 213));
    // The first six sets' themes; a set added later brings its own (ThemeTable.cpp checks it).
    const int firstSets[] = {6, 7, 8, 9, 10, 11};
    static_assert(std::size(firstSets) <= kSetCount);
    for (size_t s = 0; s < std::size(firstSets); ++s) EXPECT_EQ(setThemeIndexes[s], firstSets[s]);
}

TEST(Tables, LevelSelectionBoardIsAZigZagOfTen) {
    const Level& board = levelSelectionBoard;
    EXPECT_EQ(board.size, vela::Size(2, 10));
    EXPECT_EQ(board.laneCount, 6);
    EXPECT_EQ(board.moveCount, 0);
    // Row 9 is the bottom one in this count: n = 1 gives row 9, column 0, index 18; n = 2 gives
    // row 8, column 1, index 17; n = 10 ends at index 1. That leaves index 19 as the last 0 cell.
    for (int n = 1; n <= 10; ++n) {
        const int row = 10 - n;
        const int column = (row % 2 == 1) ? 0 : 1;
        EXPECT_EQ(board.tileStates[column + row * 2], n);
        EXPECT_EQ(board.tileStates[(1 - column) + row * 2], 0);
    }
    Board loaded;
    ASSERT_EQ(loaded.load(board), LoadResult::Ok);
    EXPECT_EQ(loaded.laneCount, 6);
    EXPECT_EQ(loaded.emptyTileIndex, 19) << "the last 0 cell in index order";
}

TEST(Tables, LargestBoardUsesOnlyItsCells) {
    for (int i = 0; i < kLevelCount; ++i) {
        const Level& level = levelTable[i];
        const int cells = static_cast<int>(level.size.width) * static_cast<int>(level.size.height);
        // On a 2 x 3 level the cells are entries 0 to 5, so the check starts at entry 6.
        for (int k = cells; k < kMaxCells; ++k) {
            ASSERT_EQ(level.tileStates[k], 0) << "level " << i << " entry " << k;
            ASSERT_EQ(level.tileLaneIndexes[k], 0) << "level " << i << " entry " << k;
        }
    }
}

}  // namespace
