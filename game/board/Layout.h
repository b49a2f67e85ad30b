// Where a board goes on the screen, and which cell lies under a point.
//
// Pure functions over a loaded board and the visible size of the screen; the
// scenes place their sprites at `tilePositions` and hit-test touches with
// getSelectedTileIndexForCoord (the editor: getNearestTileIndexForCoord). Nothing
// here logs: the scenes write `logLines` to the log themselves, one vela::log call
// per line.
//
// Geometry at scale 1: a cell is 112 wide and 56 high; cells of a row are 112
// apart, rows 28 apart, odd rows shifted right by 56. The occupied part of the
// board (holes left out) is centred in the visible area.
#pragma once

#include <string>
#include <vector>

#include "game/board/Board.h"
#include "game/board/EditorBoard.h"
#include "vela/math/Types.h"

struct BoardLayout {
    float scale = 0.0f;
    float tileWidth = 0.0f;          // distance between cell centres in a row
    float tileHeight = 0.0f;         // twice the distance between rows
    int dotLift = 0;                 // how far above the cell centre a block's top face lies
    float neighbourDistance = 0.0f;  // centre (0, 0) to centre (0, 1)
    vela::Vec2 tilePositions[kMaxBoardSide][kMaxBoardSide] = {};  // [x][y], relative to the scene origin

    // How the figures above were reached, for the log and for tests.
    float baseScale = 0.0f;   // by board width, before the aspect factor
    int scaleCase = 0;        // 1..4 for the four width classes, 0 for a board wider than 448
    float boardRight = 0.0f;  // W: the right edge at scale 1
    float left = 0.0f;        // in tile widths
    float right = 0.0f;
    float realLeft = 0.0f;  // L and R: left and right edge in points, rounded
    float realRight = 0.0f;
    float bottom = 0.0f;  // vertical extent of the occupied rows
    float top = 0.0f;
    int firstRow = 0;
    int originX = 0;
    float originY = 0.0f;

    // "Scale %f %d" (not for wide boards), "Real Width: %f %f %f", "Real Height: %f %f",
    // "Tile Height: %f", formatted; empty for the level selection layout.
    std::vector<std::string> logLines;
};

// The screen's height-to-width ratio, in single precision. The screen classes widen it
// and compare it with double constants, so 10:16 (just above 1.6 in single precision)
// counts as tall and exactly 1.4 (just below) as short.
float getScreenRatio(vela::Size visibleSize);

// One of three values by the screen's class: ratio up to 1.4, up to 1.6, above 1.6.
float byScreenShape(vela::Size visibleSize, float shortValue, float middleValue, float tallValue);

// The board's aspect factor, 0.8, 0.9 or 1.0 by the screen's class; the editor's pop-ups
// scale by it too.
float boardAspectFactor(vela::Size visibleSize);

// Layout of the play scene (and of the editor's test play).
BoardLayout layoutBoard(const Board& board, vela::Size visibleSize);

// Layout of the level selection board: the same arithmetic, but tile sizes are
// rounded to whole points before they place the cells, dotLift is 12 * scale, and
// nothing is logged.
BoardLayout layoutLevelSelectionBoard(const Board& board, vela::Size visibleSize);

// nearest(v): rounded to the nearest integer, halves away from zero.
float nearestWhole(float v);

// True when segment a-b and segment c-d cross strictly; a touching end point does
// not count. Single precision, like the touch coordinates.
bool segmentsCross(vela::Vec2 a, vela::Vec2 b, vela::Vec2 c, vela::Vec2 d);

// True when `point` lies in the diamond centred at `centre` that reaches halfWidth
// left and right and halfHeight up and down. Points on its edges count as inside.
bool isPointInDiamond(vela::Vec2 centre, float halfWidth, float halfHeight, vela::Vec2 point);

// True when `point` lies in the raised diamond (the block's top face) of the cell
// at `centre`: the diamond centred dotLift above the centre, tileWidth by
// tileHeight. Points on its edges count as inside.
bool isPointInRaisedDiamond(const BoardLayout& layout, vela::Vec2 centre, vela::Vec2 point);

// The first position, rows from 0 upward and columns from 0 rightward, holes
// included, whose raised diamond contains the point; -1 when none does. A point on
// an edge shared by two diamonds goes to the lower row, then the left column.
int getSelectedTileIndexForCoord(const Board& board, const BoardLayout& layout, vela::Vec2 point);

// The editor's layout: whole points throughout, and centred on the widest row
// rather than on the occupied cells.
struct EditorLayout {
    float scale = 0.0f;  // by board width alone: 0.9, 0.75, 0.7, 0.65 for 1..4 columns
    int tileWidth = 0;   // 112 * scale and 56 * scale, truncated
    int tileHeight = 0;
    float dotLift = 0.0f;  // 10 * scale, not truncated: how far above the centre the dots sit
    float widest = 0.0f;   // the widest row, in points, holes on its right left out
    vela::Vec2 tilePositions[kMaxBoardSide][kMaxBoardSide] = {};  // [x][y], whole points

    std::vector<std::string> logLines;  // "Max Width: %f"
};

EditorLayout layoutEditorBoard(const EditorBoard& board, vela::Size visibleSize);

// The editor's hit test: the position, holes included, whose centre is nearest
// (first in row order; the best distance is held in whole points, so a later centre
// must be nearer by its fraction), and that position only when the point lies in its
// flat diamond, tileWidth div 2 across and tileHeight div 2 up and down; else -1.
int getNearestTileIndexForCoord(const TileGrid& grid, const EditorLayout& layout, vela::Vec2 point);
