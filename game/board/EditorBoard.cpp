#include "game/board/EditorBoard.h"

#include <algorithm>

void EditorBoard::load(const Level& level) {
    *this = EditorBoard();
    width = std::clamp(static_cast<int>(level.size.width), 1, kMaxBoardSide);
    height = std::clamp(static_cast<int>(level.size.height), 1, kMaxBoardSide);
    laneCount = std::clamp(static_cast<int>(level.laneCount), 0, kMaxLanes);
    for (int k = 0; k < laneCount; ++k)
        laneColors[k] = std::clamp(level.laneColorIndexes[k], 0, kMaxBlockColor);
    for (int i = 0; i < cellCount(); ++i) {
        const int state = level.tileStates[i];
        stateRef(i) = state;
        kindRef(i) = state > 0 ? Block : state;
        homeLaneRef(i) = level.tileLaneIndexes[i];
        if (state == 0) emptyTileIndex = i;
    }
    const int moveCount = std::clamp(static_cast<int>(level.moveCount), 0, kMaxMoves);
    recordedMoves.assign(level.moves, level.moves + moveCount);
    updateLaneCount();
}

bool EditorBoard::isTileActive(int index) const {
    return index >= 0 && index < cellCount() && stateAt(index) >= 0;
}

bool EditorBoard::canStartMove(int index) const {
    return isTileActive(index) && kindAt(index) == Block;
}

int EditorBoard::lastEmptyPosition() const {
    for (int i = cellCount() - 1; i >= 0; --i) {
        if (kindAt(i) == EmptyCell) return i;
    }
    return -1;
}

int EditorBoard::homeLaneColor(int index) const {
    const int lane = homeLaneAt(index);
    // Only a board wider than the size pop-up allows has lanes past the colour table.
    return (lane >= 0 && lane < kMaxLanes) ? laneColors[lane] : 0;
}

int EditorBoard::recordBlockColor(const Level& level, int index) {
    // A hole's lane index may be anything; it only picks the colour of a hidden sprite.
    const int lane = level.tileLaneIndexes[index];
    return (lane >= 0 && lane < kMaxLanes) ? std::clamp(level.laneColorIndexes[lane], 0, kMaxBlockColor) : 0;
}

void EditorBoard::updateLaneCount() {
    const LaneWalk walk = walkLanes(width, height, [this](int x, int y) { return boardKinds[x][y] >= 0; });
    for (int x = 0; x < kMaxBoardSide; ++x) {
        for (int y = 0; y < kMaxBoardSide; ++y) boardLanes[x][y] = walk.boardLanes[x][y];
    }
    laneCount = walk.laneCount;
}

void EditorBoard::takeLanesAsHomeLanes() {
    for (int i = 0; i < cellCount(); ++i) {
        if (kindAt(i) != Hole) homeLaneRef(i) = laneAt(i);
    }
}

EditResult EditorBoard::toggleTile(int index) {
    if (index < 0 || index >= cellCount()) return EditResult::Ignored;
    int& kind = kindRef(index);
    kind = (kind == Hole) ? EmptyCell : (kind == EmptyCell ? Block : Hole);
    // A toggle that ends or starts a lane renumbers the lanes, and a block made from an
    // empty cell belongs to the lane it stands on.
    updateLaneCount();
    takeLanesAsHomeLanes();
    stateRef(index) = (kind == Hole) ? -1 : 0;
    const int empty = lastEmptyPosition();
    if (empty >= 0) emptyTileIndex = empty;
    return EditResult::Done;
}

EditResult EditorBoard::recordMove(int start) {
    if (start < 0 || start >= cellCount()) return EditResult::Ignored;
    const int e = emptyTileIndex;
    if (e < 0 || e >= cellCount() || kindAt(e) != EmptyCell) return EditResult::NoEmptyCell;
    if (static_cast<int>(recordedMoves.size()) >= kMaxMoves) return EditResult::RecordingFull;

    stateRef(e) = stateAt(start) + 1;
    stateRef(start) = 0;
    homeLaneRef(e) = homeLaneAt(start);
    homeLaneRef(start) = laneAt(start);
    kindRef(e) = Block;
    kindRef(start) = EmptyCell;
    recordedMoves.insert(recordedMoves.begin(), e);
    emptyTileIndex = start;
    return EditResult::Done;
}

EditResult EditorBoard::reset() {
    if (recordedMoves.empty()) return EditResult::Ignored;
    // The undo starts where the last recorded move left the empty cell. With one empty cell that
    // is also the last empty position; with several, only this one gives back the solved board.
    int e = emptyTileIndex;
    if (e < 0 || e >= cellCount() || kindAt(e) != EmptyCell) return EditResult::NoEmptyCell;
    bool occupied[kMaxCells] = {};
    const int cells = cellCount();
    for (int i = 0; i < cells; ++i) occupied[i] = kindAt(i) == Block;
    for (int m : recordedMoves) {
        if (m < 0 || m >= cells) continue;  // only a damaged record holds such an entry
        occupied[m] = false;
        occupied[e] = true;
        e = m;
    }
    for (int i = 0; i < cells; ++i) {
        if (kindAt(i) == Hole) continue;
        kindRef(i) = occupied[i] ? Block : EmptyCell;
        stateRef(i) = 0;
    }
    takeLanesAsHomeLanes();
    emptyTileIndex = recordedMoves.back();
    recordedMoves.clear();
    return EditResult::Done;
}

bool EditorBoard::setLaneColor(int lane, int color) {
    if (lane < 0 || lane >= kMaxLanes || color < 0 || color > kMaxBlockColor) return false;
    laneColors[lane] = color;
    return true;
}

void EditorBoard::storeLanesAndCells(Level& level) const {
    level.laneCount = laneCount;
    for (int k = 0; k < laneCount && k < kMaxLanes; ++k) level.laneColorIndexes[k] = laneColors[k];
    for (int i = 0; i < cellCount(); ++i) {
        level.tileStates[i] = stateAt(i);
        level.tileLaneIndexes[i] = homeLaneAt(i);
    }
}

Level EditorBoard::capture(const Level& base) const {
    Level level = base;
    level.size = vela::Size(static_cast<float>(width), static_cast<float>(height));
    level.themeIndex = 0;
    storeLanesAndCells(level);
    // The recording never grows past what the record holds.
    level.moveCount = static_cast<int32_t>(recordedMoves.size());
    std::copy(recordedMoves.begin(), recordedMoves.end(), level.moves);
    return level;
}

Level freshLevel(const Level& base, int width, int height) {
    Level level = base;
    level.size = vela::Size(static_cast<float>(width), static_cast<float>(height));
    level.themeIndex = 0;
    // The lanes of a board without holes: every diagonal counts.
    level.laneCount = walkLanes(width, height, [](int, int) { return true; }).laneCount;
    for (int k = 0; k < level.laneCount && k < kMaxLanes; ++k) level.laneColorIndexes[k] = 0;
    for (int i = 0; i < width * height; ++i) {
        level.tileStates[i] = 0;
        level.tileLaneIndexes[i] = 0;
    }
    level.moveCount = 0;
    return level;
}
