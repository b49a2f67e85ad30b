/*
 * Collects the rule violations of one level record, first by reading its fields and then by
 * playing its stored solution on a real Board. The size is checked first, because the cell count
 * taken from it bounds the later loops, and a bad size ends the run. The other checks all run even
 * when an earlier one found something, so they clamp or test the counts they use as array bounds
 * themselves. Findings gather in one list in the order of the checks.
 */
#include "game/board/LevelCheck.h"

#include <algorithm>
#include <cmath>

#include "game/board/Board.h"
#include "game/board/ThemeColors.h"

namespace {

class Checker {
  public:
    explicit Checker(const Level& level) : level_(level) {}

    std::vector<LevelProblem> run() {
        const float fw = level_.size.width;
        const float fh = level_.size.height;
        w_ = static_cast<int>(fw);
        h_ = static_cast<int>(fh);
        // The casts have already cut off fractions, so a width of 3.5 would pass the range test as
        // 3; comparing with floor catches it.
        if (w_ < 1 || w_ > kMaxBoardSide || h_ < 1 || h_ > kMaxBoardSide || std::floor(fw) != fw ||
            std::floor(fh) != fh) {
            add("size", -1, "size must be whole numbers 1..10");
            return problems_;  // nothing else can be read without a grid
        }
        cells_ = w_ * h_;
        checkHeader();
        checkCells();
        checkUnused();
        checkMoves();
        checkLanesAndSolution();
        return problems_;
    }

  private:
    void add(const char* property, int cell, const std::string& detail) {
        problems_.push_back({property, cell, detail});
    }

    void checkHeader() {
        if (level_.themeIndex < 0 || level_.themeIndex >= kThemeCount)
            add("theme", -1, "theme " + std::to_string(level_.themeIndex) + " outside 0..13");
        if (level_.laneCount < 1 || level_.laneCount > kMaxLanes)
            add("lane count", -1, "lane count " + std::to_string(level_.laneCount) + " outside 1..10");
        for (int k = 0; k < lanes(); ++k) {
            const int c = level_.laneColorIndexes[k];
            if (c < 0 || c > kMaxBlockColor) {
                add("lane colour", k, "colour " + std::to_string(c) + " outside 0..2");
            } else if (c >= getThemeBlockColorCount(level_.themeIndex)) {
                add("third colour", k,
                    "colour 2 needs a theme from 6 to 13, not " + std::to_string(level_.themeIndex));
            }
        }
    }

    void checkCells() {
        int empties = 0;
        int dots = 0;
        for (int i = 0; i < cells_; ++i) {
            const int s = level_.tileStates[i];
            if (s < -1 || s > 4) add("state", i, "state " + std::to_string(s) + " outside -1..4");
            if (s == 0) ++empties;
            // A state above 4 has been reported by now but still adds its dots to the sum.
            if (s > 0) dots += s;
            // Holes are exempt, as no block can start there.
            if (s != -1 && (level_.tileLaneIndexes[i] < 0 || level_.tileLaneIndexes[i] >= lanes()))
                add("lane index", i,
                    "lane " + std::to_string(level_.tileLaneIndexes[i]) + " not below the lane count " +
                        std::to_string(level_.laneCount));
        }
        if (empties != 1) add("one empty tile", -1, std::to_string(empties) + " cells hold state 0");
        // A move uses up one dot, so blocks with 2 and 1 dots need a solution of exactly 3 moves.
        if (dots != level_.moveCount)
            add("dot sum", -1,
                "dots add up to " + std::to_string(dots) + ", move count is " +
                    std::to_string(level_.moveCount));
    }

    void checkUnused() {
        for (int k = lanes(); k < kMaxLanes; ++k) {
            if (level_.laneColorIndexes[k] != 0)
                add("unused entries", k, "lane colour entry beyond the lane count");
        }
        for (int i = cells_; i < kMaxCells; ++i) {
            if (level_.tileStates[i] != 0) add("unused entries", i, "tile state beyond the grid");
            if (level_.tileLaneIndexes[i] != 0) add("unused entries", i, "tile lane index beyond the grid");
        }
        // The clamp keeps the start inside the array: a move count of 3 checks entries 3 to 99, a
        // negative one checks them all, and one above 100 checks none.
        for (int k = std::max(0, std::min(level_.moveCount, kMaxMoves)); k < kMaxMoves; ++k) {
            if (level_.moves[k] != 0) add("unused entries", k, "move beyond the move count");
        }
    }

    void checkMoves() {
        if (level_.moveCount < 0 || level_.moveCount > kMaxMoves) {
            add("move count", -1, "move count " + std::to_string(level_.moveCount) + " outside 0..100");
            // With a count out of range the loop below could read past the end of `moves`.
            return;
        }
        for (int k = 0; k < level_.moveCount; ++k) {
            const int m = level_.moves[k];
            // The range test must come first, since `m` is the index into tileStates in the next
            // branch.
            if (m < 0 || m >= cells_) {
                add("move inside the grid", m,
                    "move " + std::to_string(k) + " names a cell outside the grid");
            } else if (level_.tileStates[m] == -1) {
                add("move not a hole", m, "move " + std::to_string(k) + " names a hole");
            }
        }
    }

    // Compares the record with what Board makes of it, then replays the solution. A record that
    // does not load has no board to compare or play, so both parts are skipped.
    void checkLanesAndSolution() {
        Board board;
        const LoadResult loaded = board.load(level_);
        if (loaded != LoadResult::Ok) {
            add("loads", -1, loadResultName(loaded));
            return;
        }
        if (board.laneCount != level_.laneCount)
            add("lane walk", -1,
                "the walk finds " + std::to_string(board.laneCount) + " lanes, the record says " +
                    std::to_string(level_.laneCount));
        const int empty = board.emptyTileIndex;
        if (level_.tileLaneIndexes[empty] != board.laneAt(empty))
            add("empty tile lane", empty,
                "lane index " + std::to_string(level_.tileLaneIndexes[empty]) + ", the cell lies on lane " +
                    std::to_string(board.laneAt(empty)));

        // Tested again because checkMoves reports a bad count without stopping the run.
        if (level_.moveCount < 0 || level_.moveCount > kMaxMoves) return;
        for (int k = 0; k < level_.moveCount; ++k) {
            // Asked before each move, so a board solved from the start is reported as solved after
            // 0 moves, and one finished early names the number of moves it took.
            if (board.isSolved()) {
                add("solution", -1,
                    "solved after " + std::to_string(k) + " of " + std::to_string(level_.moveCount) +
                        " moves");
                return;
            }
            const int m = level_.moves[k];
            if (!board.move(m)) {
                add("solution", m, "move " + std::to_string(k) + " is not legal");
                // Later moves assume this one was played, so going on would only report errors
                // that follow from it.
                return;
            }
        }
        if (!board.isSolved()) add("solution", -1, "not solved after the last move");
    }

    // The lane count cut to 0..10, so that loops over the lane arrays stay in bounds even for a
    // count already reported: 12 becomes 10, -1 becomes 0.
    int lanes() const { return std::max(0, std::min(level_.laneCount, kMaxLanes)); }

    // Held by reference, so the record must outlive the Checker; checkLevel uses the Checker up
    // within one statement.
    const Level& level_;
    int w_ = 0;
    int h_ = 0;
    int cells_ = 0;
    std::vector<LevelProblem> problems_;
};

}  // namespace

std::vector<LevelProblem> checkLevel(const Level& level) {
    return Checker(level).run();
}
