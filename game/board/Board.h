// The rules of one level, free of any screen: blocks and their moves left, lanes,
// moves, undo and the finish test, on the staggered grid of TileGrid.h.
//
// The play scene, the level selection scene and the level tools all use this one
// implementation (the editor draws on its own EditorBoard, which saves the records
// this class loads). A Board is a plain value: copy it freely (the solver and the
// tests do).
//
// Typical use in a scene:
//
//     Board board;
//     if (board.load(level) != LoadResult::Ok) { /* refuse the record */ }
//     if (auto step = board.move(tapped)) swapTiles(*step, false, true);   // the scene animates it
//     if (board.checkFinish()) startFinishSequence();
//     if (auto step = board.undo()) swapTiles(*step, true, true);
#pragma once

#include <optional>
#include <vector>

#include "game/board/Level.h"
#include "game/board/TileGrid.h"

// Why a record was refused by Board::load. Only Ok leaves a usable board.
enum class LoadResult {
    Ok,
    BadSize,       // width or height outside 1..10
    BadState,      // a tile state below -1
    NoEmptyTile,   // no cell with state 0
    BadLaneIndex,  // a cell that is not a hole has a home lane outside 0..9
    BadLaneColor,  // a lane colour outside 0..2
    TooManyLanes,  // the lane walk finds more than 10 lanes
};
const char* loadResultName(LoadResult result);

// One block slide, as the board made it: the block in `from` went into `to` (the
// empty tile before it) and has `movesLeft` moves left there. An undo reports the
// slide it performs, so `from` is where the block was.
struct MoveStep {
    int from = -1;
    int to = -1;
    int movesLeft = 0;
    constexpr bool operator==(const MoveStep& o) const {
        return from == o.from && to == o.to && movesLeft == o.movesLeft;
    }
};

class Board : public TileGrid {
  public:
    // Board state (names as the scenes use them); width and height are the grid's.
    int boardStates[kMaxBoardSide][kMaxBoardSide] = {};  // -1 hole, 0 empty / spent block, n moves left
    int boardColors[kMaxBoardSide][kMaxBoardSide] = {};  // colour 0..2 of the block in the cell
    int boardLanes[kMaxBoardSide][kMaxBoardSide] = {};   // lane of the cell, from the walk
    int laneCount = 0;                                   // from the walk, not the record
    int laneColors[kMaxLanes] = {};
    int laneFirstTile[kMaxLanes] = {};
    int laneLastTile[kMaxLanes] = {};
    int emptyTileIndex = -1;
    std::vector<int> moveHistory;  // per recorded move: the cell the block went into
    bool finished = false;

    // Loads a record: states, block colours from their home lanes, the empty tile
    // (the highest-indexed 0 cell when there are several; the others are spent
    // blocks), the lane walk. Clears the history and `finished`. On a refusal the
    // board is left empty (width 0) and every query below answers "no position".
    LoadResult load(const Level& level);

    bool isTileActive(int index) const;  // a block with at least one move left

    // Cell access by tile index (the index must be inside the grid).
    int stateAt(int index) const { return boardStates[index % width][index / width]; }
    int colorAt(int index) const { return boardColors[index % width][index / width]; }
    int laneAt(int index) const { return boardLanes[index % width][index / width]; }

    // True when tapping `from` is a move: an active block touching the empty tile.
    bool canMove(int from) const;
    // True when the level is not solved and no block can move: only undo or a restart helps.
    bool isDeadEnd() const;
    // The player's move: slides the block in `from` into the empty tile and records
    // it for undo. Refused (nullopt, board unchanged) when canMove is false.
    std::optional<MoveStep> move(int from);
    // The same change without a history entry (hint replay).
    std::optional<MoveStep> moveUnrecorded(int from);
    // True when undo would take a move back: not finished and something recorded.
    bool canUndo() const;
    // Undoes the last recorded move. Refused when canUndo is false.
    std::optional<MoveStep> undo();
    // Undoes every recorded move, most recent first, ignoring `finished`; returns the
    // slides in the order performed. Afterwards the board is as loaded, apart from
    // unrecorded moves.
    std::vector<MoveStep> undoAll();

    // The finish test: every cell that is not a hole is the empty tile or a spent
    // block whose colour is its lane's colour.
    bool isSolved() const;
    // The finish test that also sets `finished` once it passes.
    bool checkFinish();

    int movesLeft() const;  // sum of the moves left of all blocks

    // Equal play state: everything above except the meaningless colour of the empty
    // tile and of holes.
    bool operator==(const Board& o) const;
    bool operator!=(const Board& o) const { return !(*this == o); }

  private:
    // The raw state changes behind move and undo: the block in `from` into `to` with
    // count - 1, and back with count + 1. Neither touches the history, the empty tile
    // or any check, so nothing outside may make a step the history does not know.
    void applyMove(int from, int to);
    void applyUndo(int from, int to);
    MoveStep undoLast();  // the history must not be empty
    int& stateRef(int index) { return boardStates[index % width][index / width]; }
    int& colorRef(int index) { return boardColors[index % width][index / width]; }
};
