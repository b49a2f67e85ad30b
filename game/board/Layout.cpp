/*
 * Turns a board into screen positions and finds the cell under a point. `layout` serves both the
 * play scene and the level selection: the measured width picks the scale, the scale gives the tile
 * size, and that gives the vertical extent and finally the cell centres, so its steps must run in
 * this order, passing results on through one BoardLayout. The editor has its own layout in whole
 * points, which shares only the cell size and the odd-row shift with the other. The hit tests read
 * the finished positions and rest on one diamond test built from segment crossings.
 */
#include "game/board/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kCellWidth = 112.0f;
constexpr float kCellHeight = 56.0f;

std::string format(const char* fmt, double a, double b) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, fmt, a, b);
    return buffer;
}

bool isOddRow(int y) {
    return (y & 1) != 0;
}

// The horizontal extent of the cells that are not holes, in tile widths.
void measureWidth(const Board& board, BoardLayout& layout) {
    bool any = false;
    float left = 0.0f;
    float right = 0.0f;
    for (int y = 0; y < board.height; ++y) {
        const float shift = isOddRow(y) ? 0.5f : 0.0f;
        for (int x = 0; x < board.width; ++x) {
            if (board.boardStates[x][y] == -1) continue;
            const float l = static_cast<float>(x) + shift;
            const float r = static_cast<float>(x) + 1.0f + shift;
            // `any` lets the first cell found set both edges. Without it the initial 0 would win
            // as left edge even when the leftmost column is all holes.
            if (!any || l < left) left = l;
            if (!any || r > right) right = r;
            any = true;
        }
    }
    layout.left = left;
    layout.right = right;
}

// Base scale by the board's right edge at scale 1, then the aspect factor. The
// base is held in a float and multiplied by the double factor, stored as float.
void chooseScale(BoardLayout& layout, vela::Size visibleSize) {
    // Measured from column 0 and not from `left`, so hole columns on the left still count towards
    // the width class. With right at 2.5 this is 280, which falls in case 3 with base 0.7.
    const float w = kCellWidth * layout.right;
    layout.boardRight = w;
    float base = 0.9f;
    int scaleCase = 0;
    if (w <= 112.0f) {
        base = 0.9f;
        scaleCase = 1;
    } else if (w <= 224.0f) {
        base = 0.75f;
        scaleCase = 2;
    } else if (w <= 336.0f) {
        base = 0.7f;
        scaleCase = 3;
    } else if (w <= 448.0f) {
        base = 0.65f;
        scaleCase = 4;
    }
    layout.baseScale = base;
    layout.scaleCase = scaleCase;
    // Boards wider than 448 match no class, keep scaleCase 0 and get no Scale line.
    if (scaleCase > 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "Scale %f %d", static_cast<double>(w), scaleCase);
        layout.logLines.emplace_back(buffer);
    }
    layout.scale = static_cast<float>(static_cast<double>(base) * boardAspectFactor(visibleSize));
}

// Rows overlap by half a tile: row y spans from y * tileHeight / 2 to one tileHeight above that.
// With tileHeight 56 and rows 0 to 2 occupied, bottom is 0 and top is 112.
void measureHeight(const Board& board, BoardLayout& layout, float tileHeight) {
    bool any = false;
    for (int y = 0; y < board.height; ++y) {
        bool occupied = false;
        for (int x = 0; x < board.width; ++x) occupied = occupied || board.boardStates[x][y] != -1;
        if (!occupied) continue;
        const float start = static_cast<float>(y) * tileHeight / 2.0f;
        if (!any) {
            layout.bottom = start;
            layout.firstRow = y;
        }
        // Overwritten by each occupied row, so the highest one decides; rows of holes in between
        // change nothing.
        layout.top = start + tileHeight;
        any = true;
    }
}

void placeCells(const Board& board, BoardLayout& layout, vela::Size visibleSize, float tileWidth,
                float tileHeight) {
    // The centre of column 0 in an even row, chosen so that the middle between realLeft and
    // realRight falls on the middle of the screen. One row of two cells 84 wide on a screen 320
    // wide gives 160 - 84 + 42 = 118, so the centres are 118 and 202, evenly about 160. The cast
    // drops any fraction.
    layout.originX = static_cast<int>(visibleSize.width / 2.0f - layout.realRight / 2.0f +
                                      nearestWhole(tileWidth / 2.0f) - nearestWhole(layout.realLeft / 2.0f));
    // Puts the first occupied row half a tile above the lower end of the centred extent, then
    // steps back by firstRow half tiles, because the origin belongs to row 0 even when that row is
    // all holes.
    layout.originY = visibleSize.height / 2.0f - (layout.top - layout.bottom) / 2.0f +
                     nearestWhole(tileHeight / 2.0f) -
                     static_cast<float>(layout.firstRow) * tileHeight / 2.0f;
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            const float shift = isOddRow(y) ? tileWidth / 2.0f : 0.0f;
            layout.tilePositions[x][y] = {
                static_cast<float>(layout.originX) + static_cast<float>(x) * tileWidth + shift,
                layout.originY + static_cast<float>(y) * tileHeight / 2.0f};
        }
    }
    if (board.height >= 2) {
        layout.neighbourDistance = layout.tilePositions[0][0].distance(layout.tilePositions[0][1]);
    } else {
        // One row has no (0, 1): use the distance it would have.
        layout.neighbourDistance =
            std::sqrt((tileWidth / 2.0f) * (tileWidth / 2.0f) + (tileHeight / 2.0f) * (tileHeight / 2.0f));
    }
}

BoardLayout layout(const Board& board, vela::Size visibleSize, bool roundTiles) {
    BoardLayout result;
    measureWidth(board, result);
    chooseScale(result, visibleSize);
    // chooseScale adds its line whichever layout is being made, so the level selection layout
    // drops it here, after the call.
    if (roundTiles) result.logLines.clear();

    const float exactWidth = kCellWidth * result.scale;
    const float exactHeight = kCellHeight * result.scale;
    result.tileWidth = roundTiles ? nearestWhole(exactWidth) : exactWidth;
    result.tileHeight = roundTiles ? nearestWhole(exactHeight) : exactHeight;
    // Truncated, not rounded: at scale 0.75 the lift is 7 for the play scene (from 7.5) and 9 for
    // the level selection.
    result.dotLift = static_cast<int>((roundTiles ? 12.0f : 10.0f) * result.scale);
    // L and R always come from the unrounded tile width.
    result.realLeft = nearestWhole(result.left * exactWidth);
    result.realRight = nearestWhole(result.right * exactWidth);

    // Unlike the left and right edges, the vertical extent uses the tile height that places the
    // cells, rounded or not, so tileHeight must be set before this call.
    measureHeight(board, result, result.tileHeight);
    if (!roundTiles) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "Real Width: %f %f %f", static_cast<double>(result.scale),
                      static_cast<double>(result.realLeft), static_cast<double>(result.realRight));
        result.logLines.emplace_back(buffer);
        result.logLines.push_back(format("Real Height: %f %f", static_cast<double>(result.bottom),
                                         static_cast<double>(result.top)));
        std::snprintf(buffer, sizeof buffer, "Tile Height: %f", static_cast<double>(result.tileHeight));
        result.logLines.emplace_back(buffer);
    }
    placeCells(board, result, visibleSize, result.tileWidth, result.tileHeight);
    return result;
}

// The sign tells on which side of u the vector v lies; 0 means the two are parallel or one has no
// length.
float cross(vela::Vec2 u, vela::Vec2 v) {
    return u.x * v.y - u.y * v.x;
}

}  // namespace

float nearestWhole(float v) {
    return std::round(v);
}

float getScreenRatio(vela::Size visibleSize) {
    return visibleSize.height / visibleSize.width;
}

// A screen of 320 x 480 has ratio 1.5 and gets the middle value.
float byScreenShape(vela::Size visibleSize, float shortValue, float middleValue, float tallValue) {
    const double ratio = getScreenRatio(visibleSize);
    if (ratio <= 1.4) return shortValue;
    if (ratio <= 1.6) return middleValue;
    return tallValue;
}

float boardAspectFactor(vela::Size visibleSize) {
    return byScreenShape(visibleSize, 0.8f, 0.9f, 1.0f);
}

BoardLayout layoutBoard(const Board& board, vela::Size visibleSize) {
    return layout(board, visibleSize, false);
}

BoardLayout layoutLevelSelectionBoard(const Board& board, vela::Size visibleSize) {
    return layout(board, visibleSize, true);
}

// Each product is negative only when the two end points of one segment lie on opposite sides of
// the other's line, and both must be. For (0,0)-(2,0) and (1,-1)-(1,1) both products are -4, so
// they cross. An end point on the other line makes a product 0, which fails the strict comparison.
bool segmentsCross(vela::Vec2 a, vela::Vec2 b, vela::Vec2 c, vela::Vec2 d) {
    return cross(c - a, b - a) * cross(d - a, b - a) < 0.0f &&
           cross(a - c, d - c) * cross(b - c, d - c) < 0.0f;
}

bool isPointInRaisedDiamond(const BoardLayout& layout, vela::Vec2 centre, vela::Vec2 point) {
    const vela::Vec2 lifted{centre.x, centre.y + static_cast<float>(layout.dotLift)};
    return isPointInDiamond(lifted, layout.tileWidth / 2.0f, layout.tileHeight / 2.0f, point);
}

// A point is outside when the segment from the centre to it crosses an edge. As segmentsCross
// ignores mere touching, a point on an edge crosses nothing and counts as inside.
bool isPointInDiamond(vela::Vec2 c, float a, float b, vela::Vec2 point) {
    const vela::Vec2 top{c.x, c.y + b};
    const vela::Vec2 right{c.x + a, c.y};
    const vela::Vec2 bottom{c.x, c.y - b};
    const vela::Vec2 left{c.x - a, c.y};
    // The edge tests alone would also accept every point on the four rays that leave
    // the diamond through its vertices; the box keeps those out.
    if (std::fabs(point.x - c.x) > a || std::fabs(point.y - c.y) > b) return false;
    return !segmentsCross(c, point, top, right) && !segmentsCross(c, point, top, left) &&
           !segmentsCross(c, point, left, bottom) && !segmentsCross(c, point, right, bottom);
}

// The layout must have been made for a board of this size, since placeCells fills only the
// positions within the board's width and height.
int getSelectedTileIndexForCoord(const Board& board, const BoardLayout& layout, vela::Vec2 point) {
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            if (isPointInRaisedDiamond(layout, layout.tilePositions[x][y], point)) return x + y * board.width;
        }
    }
    return -1;
}

namespace {

// Sprite scale by board width; only widths the size pop-up offers (1..3) occur in practice.
constexpr float kEditorWidthScales[] = {0.9f, 0.9f, 0.75f, 0.7f, 0.65f};

}  // namespace

EditorLayout layoutEditorBoard(const EditorBoard& board, vela::Size visibleSize) {
    EditorLayout result;
    // The width itself is the index, so the first entry only stands in for width 0, and boards
    // wider than four columns share the last scale.
    result.scale = kEditorWidthScales[std::clamp(board.width, 0, 4)];
    // Whole numbers from here on keep the centres on whole points: at scale 0.7 a tile is 78 by
    // 39.
    result.tileWidth = static_cast<int>(kCellWidth * result.scale);
    result.tileHeight = static_cast<int>(kCellHeight * result.scale);
    result.dotLift = 10 * result.scale;
    const int tileWidth = result.tileWidth;
    const int tileHeight = result.tileHeight;

    // Each row reaches to the right edge of its rightmost cell, half a cell further in odd rows.
    for (int y = 0; y < board.height; ++y) {
        float r = 0.0f;
        for (int x = board.width - 1; x >= 0; --x) {
            // Empty cells count towards the row's reach as blocks do; only holes at the right end
            // are left out.
            if (board.boardStates[x][y] >= 0) {
                r = static_cast<float>(x + 1);
                break;
            }
        }
        if (isOddRow(y)) r += 0.5f;
        // Two full columns 84 wide reach 168 in an even row and 210 in an odd one, so 210 is the
        // widest here.
        result.widest = std::max(result.widest, r * static_cast<float>(tileWidth));
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Max Width: %f", static_cast<double>(result.widest));
    result.logLines.emplace_back(buffer);

    const float W = visibleSize.width;
    const float H = visibleSize.height;
    // The centre of cell (0, 0), half a tile in from the left end of the centred widest row. With
    // widest 210, tiles 84 wide and a screen 320 wide it is 160 - 105 + 42 = 97.
    const int x0 = static_cast<int>(W / 2 - result.widest / 2 + static_cast<float>(tileWidth / 2));
    // Rows are tileHeight div 2 apart; an even row count puts the middle between two rows.
    const int e = (board.height % 2 == 0) ? tileHeight / 4 : 0;
    // Counts all rows, holes included. With tileHeight 42, three rows lie at -21, 0 and 21 from
    // the middle of the screen; four rows start at -21 - 10 = -31 and lie at -31, -10, 11 and 32.
    const int y0 = static_cast<int>(H / 2 - static_cast<float>((((board.height - 1) / 2) * tileHeight) / 2) -
                                    static_cast<float>(e));
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            const int px = x0 + (isOddRow(y) ? tileWidth / 2 : 0) + x * tileWidth;
            // The half height is cut to a whole number before it is multiplied, which keeps the
            // rows equally far apart: with tileHeight 39 the step is 19 and row 2 is 38 above row
            // 0.
            const int py = y0 + y * (tileHeight / 2);
            result.tilePositions[x][y] = vela::Vec2(static_cast<float>(px), static_cast<float>(py));
        }
    }
    return result;
}

int getNearestTileIndexForCoord(const TileGrid& grid, const EditorLayout& layout, vela::Vec2 point) {
    int best = 999999;
    int candidate = -1;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const float distance = point.distance(layout.tilePositions[x][y]);
            // `best` has lost its fraction: after a centre at distance 20.7 it holds 20, so a
            // later one at 20.3 does not replace it but one at 19.9 does.
            if (distance < static_cast<float>(best)) {
                candidate = x + y * grid.width;
                best = static_cast<int>(distance);
            }
        }
    }
    if (candidate < 0) return -1;
    const TileCoord c = grid.getTileCoordForIndex(candidate);
    const float halfWidth = static_cast<float>(layout.tileWidth / 2);
    const float halfHeight = static_cast<float>(layout.tileHeight / 2);
    // The nearest centre exists for any point near the grid, even one beside the board, so the
    // diamond decides whether the cell was really hit.
    return isPointInDiamond(layout.tilePositions[c.x][c.y], halfWidth, halfHeight, point) ? candidate : -1;
}
