/*
 * Converts between coordinates and tile indexes, finds diagonal neighbours through an offset table
 * keyed by row parity, and numbers the lanes of a board. The neighbour queries all go through
 * getAdjacentTileIndex, so they share its bounds checks and its -1 result. walkLanes stands apart
 * from TileGrid and takes the cell test from its caller.
 */
#include "game/board/TileGrid.h"

#include <algorithm>

namespace {

// (dx in an even row, dx in an odd row, dy) per direction.
constexpr int kNeighbourOffsets[kDirectionCount][3] = {
    {0, 1, 1},    // up-right
    {0, 1, -1},   // down-right
    {-1, 0, -1},  // down-left
    {-1, 0, 1},   // up-left
};

}  // namespace

int TileGrid::getTileIndexForCoord(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return x + y * width;
}

TileCoord TileGrid::getTileCoordForIndex(int index) const {
    if (index < 0 || width <= 0) return {};
    return {index % width, index / width};
}

int TileGrid::getAdjacentTileIndex(int index, int direction) const {
    if (index < 0 || direction < 0 || direction >= kDirectionCount) return -1;
    const TileCoord c = getTileCoordForIndex(index);
    if (c.x < 0) return -1;
    // The row's parity picks the x offset: down-left of (1, 2) is (0, 1), but down-left of (1, 1)
    // is (1, 0).
    const int* offset = kNeighbourOffsets[direction];
    return getTileIndexForCoord(c.x + offset[(c.y & 1) ? 1 : 0], c.y + offset[2]);
}

int TileGrid::getAdjacentDirection(int a, int b) const {
    if (a < 0) return -1;
    for (int d = 0; d < kDirectionCount; ++d) {
        if (b == getAdjacentTileIndex(a, d)) return d;
    }
    return -1;
}

bool TileGrid::isAdjacentTile(int a, int b) const {
    return a == -1 || getAdjacentDirection(a, b) >= 0;
}

LaneWalk walkLanes(int width, int height, const LaneTest& countsAsLane) {
    LaneWalk walk;
    for (auto& column : walk.boardLanes) std::fill(std::begin(column), std::end(column), -1);
    std::fill(std::begin(walk.laneFirstTile), std::end(walk.laneFirstTile), 0);
    std::fill(std::begin(walk.laneLastTile), std::end(walk.laneLastTile), 0);
    // The result arrays have fixed sides, so larger boards are cut to kMaxBoardSide; the tile
    // indexes below use the clamped width.
    width = std::clamp(width, 0, kMaxBoardSide);
    height = std::clamp(height, 0, kMaxBoardSide);

    auto walkFrom = [&](int x, int y) {
        int first = -1;
        int last = -1;
        while (x < width && y < height) {
            if (walk.boardLanes[x][y] == -1) {
                walk.boardLanes[x][y] = walk.laneCount;
                if (countsAsLane(x, y)) {
                    if (first < 0) first = x + y * width;
                    last = x + y * width;
                }
            }
            if (y & 1) ++x;
            ++y;
        }
        // The number advances only here, so cells of a trailing diagonal without a lane hold
        // laneCount itself, which is no lane's index.
        if (first >= 0) {
            walk.laneFirstTile[walk.laneCount] = first;
            walk.laneLastTile[walk.laneCount] = last;
            ++walk.laneCount;
        }
    };
    // Odd rows of the left column need no start: (0, 3) is reached from (0, 2). Height 5 starts at
    // rows 4, 2, 0 and height 4 at rows 2, 0.
    for (int r = (height % 2 == 1) ? height - 1 : height - 2; r >= 0; r -= 2) walkFrom(0, r);
    for (int c = 1; c < width; ++c) walkFrom(c, 0);
    return walk;
}
