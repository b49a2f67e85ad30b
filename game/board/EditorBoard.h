// The board the level editor draws, and the rules of drawing it.
//
// Unlike a Board it may hold several empty cells or none while it is being drawn,
// and it keeps each block's home lane (the lane whose colour the block wears, which
// is what a record stores) instead of the block's colour. `capture` turns it into
// the record that Board::load plays.
//
// Kinds: -1 hole, 0 empty cell, 1 block. A block's state is its dots, the moves the
// player will have with it; a block the scramble has not moved has none.
//
// The scramble runs backwards from the solved board: recordMove slides a block into
// the empty cell, gives it one dot and puts the cell it filled at the front of
// `recordedMoves`, so that the recording, read from the front, is the level's
// stored solution. `reset` undoes the whole scramble.
#pragma once

#include <vector>

#include "game/board/Level.h"
#include "game/board/TileGrid.h"

// What an editing step did. Only Done changed the board.
enum class EditResult {
    Done,
    Ignored,        // nothing to do: no position, or nothing recorded
    NoEmptyCell,    // the board has no empty cell to move into or to start the undo from
    RecordingFull,  // the recording holds as many moves as a record does
};

class EditorBoard : public TileGrid {
  public:
    enum Kind : int { Hole = -1, EmptyCell = 0, Block = 1 };

    int boardKinds[kMaxBoardSide][kMaxBoardSide] = {};
    int boardStates[kMaxBoardSide][kMaxBoardSide] = {};     // -1 hole, 0 empty, n dots of a block
    int boardLanes[kMaxBoardSide][kMaxBoardSide] = {};      // lane of the position, from the walk
    int boardHomeLanes[kMaxBoardSide][kMaxBoardSide] = {};  // of a block: the lane it belongs to
    int laneCount = 0;                                      // from the walk once loaded
    int laneColors[kMaxLanes] = {};                         // colour 0..2 of each lane
    int emptyTileIndex = 0;                                 // the empty cell the next recorded move fills
    std::vector<int> recordedMoves;                         // the solution, first move first

    // Takes a record as it is, apart from clamping its counts into the record's
    // arrays: the empty cell is the last 0 cell in row order, the recording is its
    // solution, and the lanes come from the walk.
    void load(const Level& level);

    int kindAt(int index) const { return boardKinds[index % width][index / width]; }
    int stateAt(int index) const { return boardStates[index % width][index / width]; }
    int laneAt(int index) const { return boardLanes[index % width][index / width]; }
    int homeLaneAt(int index) const { return boardHomeLanes[index % width][index / width]; }
    // A position inside the board that is not a hole.
    bool isTileActive(int index) const;
    // Where a recorded move may start: a block (a move from an empty cell would make a
    // block out of nothing).
    bool canStartMove(int index) const;
    int lastEmptyPosition() const;  // in row order; -1 when the board has none
    // The colour of the lane a position belongs to; 0 past the lane colours.
    int homeLaneColor(int index) const;
    // The colour a record gives the block in `index`: its home lane's colour, read
    // from the record's own lane colours; 0 for a lane past them.
    static int recordBlockColor(const Level& level, int index);

    // The lane walk over the kinds (every position that is not a hole counts).
    void updateLaneCount();
    // Steps `index` hole -> empty cell -> block -> hole. The lanes are walked again
    // and every position that is not a hole takes the lane it lies on as its home
    // lane; the empty cell becomes the last one in row order (kept when none is left).
    EditResult toggleTile(int index);
    // Slides the block in `start` into the empty cell with one dot more and records
    // the move at the front; `start` becomes the empty cell and keeps the lane it lies
    // on as its home lane. Whether `start` touches the empty cell is not checked.
    EditResult recordMove(int start);
    // Undoes the whole recording: every block back where the solved board had it,
    // without dots and belonging to the lane it stands on; the recording is emptied.
    EditResult reset();
    // Refused (false) for a lane past the colours or a colour outside 0..2.
    bool setLaneColor(int lane, int color);

    // The lanes and cells into `level`: its lane count and colours, tile states and
    // home lanes. Nothing else of it changes.
    void storeLanesAndCells(Level& level) const;
    // The record of the board: `base` with this board's size, theme 0, lanes, cells
    // and recording. Entries past the counts keep the values of `base`.
    Level capture(const Level& base) const;

  private:
    int& kindRef(int index) { return boardKinds[index % width][index / width]; }
    int& stateRef(int index) { return boardStates[index % width][index / width]; }
    int& homeLaneRef(int index) { return boardHomeLanes[index % width][index / width]; }
    void takeLanesAsHomeLanes();
};

// A fresh board of `width` x `height` as the editor's size pop-up makes it: `base`
// with that size, theme 0, every position an empty cell of home lane 0, every lane
// of a board without holes in colour 0, and no solution. Entries past the counts keep
// the values of `base`.
Level freshLevel(const Level& base, int width, int height);
