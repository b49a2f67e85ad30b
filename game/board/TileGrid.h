// The staggered grid every board stands on: positions, their four diagonal
// neighbours, and the lanes (the up-right diagonals). The play board and the
// editor's board both derive from it, so the geometry is written once.
//
// Coordinates: a position is (x, y) with 0 <= x < width, 0 <= y < height, row 0
// lowest on screen, or its tile index x + y * width; -1 means "no position".
// Odd rows sit half a cell to the right, so a cell touches at most four others,
// diagonally. Grids are indexed [x][y], like the scenes' fields.
#pragma once

#include <functional>

#include "game/board/Level.h"

// Neighbour directions of getAdjacentTileIndex.
enum TileDirection : int {
    kUpRight = 0,
    kDownRight = 1,
    kDownLeft = 2,
    kUpLeft = 3,
};
constexpr int kDirectionCount = 4;

struct TileCoord {
    int x = -1;
    int y = -1;
    constexpr bool operator==(const TileCoord& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const TileCoord& o) const { return !(*this == o); }
};

struct TileGrid {
    int width = 0;
    int height = 0;

    int getTileIndexForCoord(int x, int y) const;              // -1 outside the grid
    TileCoord getTileCoordForIndex(int index) const;           // (-1, -1) for index < 0
    int getAdjacentTileIndex(int index, int direction) const;  // -1 outside; holes returned
    // The first direction, 0..3 in order, in which b is a's neighbour; -1 when none is
    // (b = -1 is the "neighbour" outside the grid of a cell on its edge).
    int getAdjacentDirection(int a, int b) const;
    // True when a is -1, or b is one of a's four neighbours (including -1 when a is on
    // the edge of the grid).
    bool isAdjacentTile(int a, int b) const;
    int cellCount() const { return width * height; }
};

// Lanes are the up-right diagonals. The walk numbers them from fixed starting
// points (even rows of the left column from the top down, then the bottom row
// from column 1 rightward). A diagonal counts as a lane when at least one of its
// positions passes `countsAsLane`; a diagonal that does not keeps the number the
// next lane will get. The play board's test is "not a hole"; the editor's board
// passes its own test over its kinds.
constexpr int kMaxDiagonals = 20;  // a 10 x 10 grid has 14 diagonals

struct LaneWalk {
    int boardLanes[kMaxBoardSide][kMaxBoardSide];  // [x][y]; -1 outside width x height
    int laneCount = 0;                             // may exceed kMaxLanes on wide boards
    int laneFirstTile[kMaxDiagonals];              // lowest / highest cell passing the test
    int laneLastTile[kMaxDiagonals];
};

using LaneTest = std::function<bool(int x, int y)>;
LaneWalk walkLanes(int width, int height, const LaneTest& countsAsLane);
