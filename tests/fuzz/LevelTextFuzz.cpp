// The level text, and what the game and the tools do with a record read from it: every record
// read has a size of 1..10 a side and counts inside its arrays, and prints back to a text that
// reads as the same records. Each record is then checked, played along its stored solution,
// taken back move by move, and searched (with a bound on the boards visited), and what these
// say must agree: a record the check finds sound loads, its solution solves it at its last move,
// undo brings back the board as loaded, and the search finds a solution unless its bound stops it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "game/board/Board.h"
#include "game/board/LevelCheck.h"
#include "game/board/LevelText.h"
#include "game/board/Solver.h"

namespace {

constexpr uint64_t kStateLimit = 4000;  // enough for small boards; larger ones stop early

void play(const Level& level) {
    const bool sound = checkLevel(level).empty();
    Board board;
    const LoadResult loaded = board.load(level);
    if (sound) FUZZ_CHECK(loaded == LoadResult::Ok);
    if (loaded != LoadResult::Ok) {
        FUZZ_CHECK(!board.canUndo());
        return;
    }
    const Board start = board;
    const int cells = board.width * board.height;
    int played = 0;
    for (int m = 0; m < level.moveCount && m < 100; ++m) {
        const int tile = level.moves[m];
        if (tile < 0 || tile >= cells) break;
        const bool legal = board.canMove(tile);
        const std::optional<MoveStep> step = board.move(tile);
        FUZZ_CHECK(legal == step.has_value());
        if (!step) break;
        FUZZ_CHECK(step->from == tile && step->to >= 0 && step->to < cells);
        ++played;
        if (sound && m + 1 < level.moveCount) FUZZ_CHECK(!board.isSolved());
    }
    if (sound) FUZZ_CHECK(played == level.moveCount && board.isSolved());
    FUZZ_CHECK(static_cast<int>(board.undoAll().size()) == played);
    FUZZ_CHECK(board == start);

    int mostMoves = 0;
    for (int i = 0; i < cells; ++i) mostMoves = std::max(mostMoves, level.tileStates[i]);
    const SolveResult solved = solveLevel(level, kStateLimit);
    FUZZ_CHECK(solved.loaded == (mostMoves <= kMaxMoves));
    if (!solved.loaded) return;
    FUZZ_CHECK(solved.states >= 1 && solved.states <= kStateLimit + 1);
    if (sound && solved.states <= kStateLimit) FUZZ_CHECK(solved.solutions >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Level> levels;
    LevelTextError error;
    if (!parseLevelText(text, levels, error)) {
        FUZZ_CHECK(error.line >= 0 && !error.message.empty());
        return 0;
    }
    std::string printed;
    for (const Level& level : levels) {
        FUZZ_CHECK(level.size.width >= 1 && level.size.width <= 10);
        FUZZ_CHECK(level.size.height >= 1 && level.size.height <= 10);
        printed += exportLevelText(level) + "\n";
    }
    std::vector<Level> again;
    FUZZ_CHECK(parseLevelText(printed, again, error));
    FUZZ_CHECK(again.size() == levels.size());
    for (size_t i = 0; i < levels.size(); ++i)
        FUZZ_CHECK(exportLevelText(again[i]) == exportLevelText(levels[i]));
    // A text of many records searches each; a few are enough to reach every path.
    for (size_t i = 0; i < levels.size() && i < 4; ++i) play(levels[i]);
    return 0;
}
