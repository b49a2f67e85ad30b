/*
 * Plays one level on a grid where each move slides a block into the single empty tile. A level is
 * loaded first; moves then shift the empty tile and extend the history, and undo walks the same
 * steps backwards. The empty tile's index and the history together are enough to reverse a move,
 * so both must change along with the cells. Once the finish test has passed, single undo is
 * refused.
 */
#include "game/board/Board.h"

#include <algorithm>

const char* loadResultName(LoadResult result) {
    switch (result) {
        case LoadResult::Ok:
            return "ok";
        case LoadResult::BadSize:
            return "size outside 1..10";
        case LoadResult::BadState:
            return "tile state below -1";
        case LoadResult::NoEmptyTile:
            return "no empty tile";
        case LoadResult::BadLaneIndex:
            return "lane index outside 0..9";
        case LoadResult::BadLaneColor:
            return "lane colour outside 0..2";
        case LoadResult::TooManyLanes:
            return "more than 10 lanes";
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    return "unknown";
}

// Clears the board first and fills it only after the last check, so a refusal at any point leaves
// width 0. Cells are numbered row by row: on a board 4 wide, index 6 is x 2, y 1.
LoadResult Board::load(const Level& level) {
    *this = Board();
    const int w = static_cast<int>(level.size.width);
    const int h = static_cast<int>(level.size.height);
    if (w < 1 || w > kMaxBoardSide || h < 1 || h > kMaxBoardSide) return LoadResult::BadSize;

    // Keeps the loop inside the colour arrays whatever the record claims: a count of 12 is read as
    // 10, and -1 as 0. Lanes past the count keep colour 0.
    const int recordLanes = std::clamp(level.laneCount, 0, kMaxLanes);
    int colors[kMaxLanes] = {};
    for (int k = 0; k < recordLanes; ++k) {
        if (level.laneColorIndexes[k] < 0 || level.laneColorIndexes[k] > kMaxBlockColor)
            return LoadResult::BadLaneColor;
        colors[k] = level.laneColorIndexes[k];
    }

    int empty = -1;
    for (int i = 0; i < w * h; ++i) {
        const int state = level.tileStates[i];
        if (state < -1) return LoadResult::BadState;
        if (state == -1) continue;
        if (level.tileLaneIndexes[i] < 0 || level.tileLaneIndexes[i] >= kMaxLanes)
            return LoadResult::BadLaneIndex;
        // The search goes on after a hit, so the later cell wins: zeros at 3 and 7 give 7. The
        // remaining cells are checked as well.
        if (state == 0) empty = i;
    }
    if (empty < 0) return LoadResult::NoEmptyTile;

    const LaneWalk walk = walkLanes(w, h, [&](int x, int y) { return level.tileStates[x + y * w] != -1; });
    // Must come before the copying below, because the lane arrays have kMaxLanes entries and are
    // indexed by the walk's lane numbers.
    if (walk.laneCount > kMaxLanes) return LoadResult::TooManyLanes;

    width = w;
    height = h;
    for (int i = 0; i < w * h; ++i) {
        const int x = i % w;
        const int y = i / w;
        const int lane = level.tileLaneIndexes[i];
        boardStates[x][y] = level.tileStates[i];
        // A hole's lane index is never used and may be anything.
        boardColors[x][y] = (lane >= 0 && lane < kMaxLanes) ? colors[lane] : 0;
        boardLanes[x][y] = walk.boardLanes[x][y];
    }
    std::copy(std::begin(colors), std::end(colors), laneColors);
    laneCount = walk.laneCount;
    std::copy(walk.laneFirstTile, walk.laneFirstTile + kMaxLanes, laneFirstTile);
    std::copy(walk.laneLastTile, walk.laneLastTile + kMaxLanes, laneLastTile);
    emptyTileIndex = empty;
    return LoadResult::Ok;
}

// Tests the range before reading, which stateAt does not do, so canMove can be asked about an
// index outside the grid.
bool Board::isTileActive(int index) const {
    return index >= 0 && index < cellCount() && stateAt(index) >= 1;
}

bool Board::canMove(int from) const {
    return isTileActive(from) && emptyTileIndex >= 0 && from != emptyTileIndex &&
           isAdjacentTile(emptyTileIndex, from);
}

bool Board::isDeadEnd() const {
    // A solved board has no block with moves left either, so without this test it would pass for a
    // dead end.
    if (width <= 0 || isSolved()) return false;
    // Only the empty tile's neighbours can ever move.
    for (int d = 0; d < kDirectionCount; ++d) {
        if (canMove(getAdjacentTileIndex(emptyTileIndex, d))) return false;
    }
    return true;
}

// A block with 3 moves left arrives with 2. The target is written first because its values are
// read from the source, which is then cleared.
void Board::applyMove(int from, int to) {
    stateRef(to) = stateAt(from) - 1;
    stateRef(from) = 0;
    colorRef(to) = colorAt(from);
    colorRef(from) = 0;
}

void Board::applyUndo(int from, int to) {
    stateRef(to) = stateAt(from) + 1;
    stateRef(from) = 0;
    colorRef(to) = colorAt(from);
    colorRef(from) = 0;
}

std::optional<MoveStep> Board::move(int from) {
    std::optional<MoveStep> step = moveUnrecorded(from);
    if (step) moveHistory.push_back(step->to);
    return step;
}

std::optional<MoveStep> Board::moveUnrecorded(int from) {
    if (!canMove(from)) return std::nullopt;
    const int to = emptyTileIndex;
    applyMove(from, to);
    emptyTileIndex = from;
    // Read after the slide, so the step reports the count already lowered.
    return MoveStep{from, to, stateAt(to)};
}

bool Board::canUndo() const {
    return !finished && !moveHistory.empty();
}

std::optional<MoveStep> Board::undo() {
    if (!canUndo()) return std::nullopt;
    return undoLast();
}

// Goes past canUndo straight to undoLast, and leaves `finished` as it was: a finished board still
// refuses undo afterwards.
std::vector<MoveStep> Board::undoAll() {
    std::vector<MoveStep> steps;
    steps.reserve(moveHistory.size());
    while (!moveHistory.empty()) steps.push_back(undoLast());
    return steps;
}

// Relies on the empty tile standing where the last recorded move left it, as that is the cell the
// block came from. With the empty tile at 5, moving block 4 records 5 and empties 4; the undo then
// slides 5 back into 4.
MoveStep Board::undoLast() {
    const int from = moveHistory.back();
    const int to = emptyTileIndex;
    applyUndo(from, to);
    emptyTileIndex = from;
    moveHistory.pop_back();
    return MoveStep{from, to, stateAt(to)};
}

bool Board::isSolved() const {
    // An empty board would otherwise run through no cells and count as solved.
    if (width <= 0) return false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int state = boardStates[x][y];
            if (state == -1 || x + y * width == emptyTileIndex) continue;
            // A spent block in the wrong lane fails too: colour 1 in a lane of colour 2 leaves the
            // level unsolved although nothing there can move.
            if (state != 0 || boardColors[x][y] != laneColors[boardLanes[x][y]]) return false;
        }
    }
    return true;
}

// The flag is only ever set here, not cleared, so the answer stays true until the next load.
bool Board::checkFinish() {
    if (isSolved()) finished = true;
    return finished;
}

int Board::movesLeft() const {
    int sum = 0;
    for (int y = 0; y < height; ++y) {
        // Holes are stored as -1 and must not lower the sum: a hole, a 3 and a 2 give 5, not 4.
        for (int x = 0; x < width; ++x) sum += std::max(boardStates[x][y], 0);
    }
    return sum;
}

bool Board::operator==(const Board& o) const {
    if (width != o.width || height != o.height || laneCount != o.laneCount ||
        emptyTileIndex != o.emptyTileIndex || finished != o.finished || moveHistory != o.moveHistory)
        return false;
    // Covers the whole arrays, cells outside the level included. Those agree between boards
    // because load starts from cleared arrays and writes only within width and height.
    for (int x = 0; x < kMaxBoardSide; ++x) {
        for (int y = 0; y < kMaxBoardSide; ++y) {
            if (boardStates[x][y] != o.boardStates[x][y] || boardLanes[x][y] != o.boardLanes[x][y])
                return false;
            // The colour of the empty tile and of holes means nothing.
            const bool blank = boardStates[x][y] == -1 || x + y * width == emptyTileIndex;
            if (!blank && boardColors[x][y] != o.boardColors[x][y]) return false;
        }
    }
    return std::equal(laneColors, laneColors + kMaxLanes, o.laneColors) &&
           std::equal(laneFirstTile, laneFirstTile + kMaxLanes, o.laneFirstTile) &&
           std::equal(laneLastTile, laneLastTile + kMaxLanes, o.laneLastTile);
}
