// The level record: one board, its lanes and its stored solution. A plain value,
// always copied whole. The field order and array sizes are fixed, so that a record
// written as the editor's export text compiles as an element of the level table.
#pragma once

#include <cstdint>

#include "vela/math/Types.h"

struct Level {
    vela::Size size;               // columns, rows (whole numbers 1..10 stored as floats)
    int32_t themeIndex;            // row of themeTable, 0..13
    int32_t laneCount;             // 1..10
    int32_t laneColorIndexes[10];  // colour index 0, 1 or 2 of each lane
    int32_t tileStates[100];       // -1 hole, 0 empty tile, n >= 1 block with n moves left
    int32_t tileLaneIndexes[100];  // home lane of the block that starts in each cell
    int32_t moveCount;             // used entries of moves, 0..100
    int32_t moves[100];            // the stored solution, tile indexes in order
};

// The one place that says how many levels there are: sets of ten. Everything else (the level
// table, the progress, the level selection's pages, the tools, the tests) takes it from here.
constexpr int kSetCount = 6;
constexpr int kLevelsPerSet = 10;
constexpr int kLevelCount = kSetCount * kLevelsPerSet;
constexpr int kThemeCount = 14;
constexpr int kThemeColorCount = 11;
constexpr int kMaxBoardSide = 10;
constexpr int kMaxCells = 100;
constexpr int kMaxLanes = 10;
constexpr int kMaxMoves = 100;
constexpr int kMaxBlockColor = 2;  // block and lane colours are 0, 1 and 2
