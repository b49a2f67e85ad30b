/*
 * Counts the ways to solve a level and rates its difficulty by a depth-first search. solveLevel
 * loads the record through Board, numbers the cells that are not holes, turns each into one byte
 * and picks a key width for the packed board; run then starts a Search at that width. The search
 * tries moves on one shared cell array, undoes them, and stores finished positions so that they
 * are not worked out again. Reaching the state limit abandons it, and the result then carries a
 * state count one above the limit.
 */
#include "game/board/Solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "game/board/Board.h"

namespace {

// The cells that are not holes, with their neighbours and lane colours, in a
// compact form the search can copy cheaply.
struct Grid {
    int cellCount = 0;
    std::vector<std::array<int, kDirectionCount>> neighbours;  // compact index or -1
    std::vector<int> laneColor;
    int bitsPerCell = 0;
};

// A cell's value: 0 the empty tile, else 1 + 3 * movesLeft + colour.
template <int Words>
struct Key {
    std::array<uint64_t, Words> words{};
    bool operator==(const Key& o) const { return words == o.words; }
};

template <int Words>
struct KeyHash {
    std::size_t operator()(const Key<Words>& k) const {
        uint64_t h = 0x9e3779b97f4a7c15ull;
        for (uint64_t w : k.words) {
            h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xbf58476d1ce4e5b9ull;
            h ^= h >> 31;
        }
        return static_cast<std::size_t>(h);
    }
};

// solutions counts the winning move sequences from a position; success is the chance of winning
// from it when each move is picked evenly at random.
struct Node {
    uint64_t solutions;
    double success;
};

template <int Words>
class Search {
  public:
    Search(const Grid& grid, uint64_t limit) : grid_(grid), limit_(limit) {}

    // cells: value per compact cell; empty: compact index of the empty tile.
    Node visit(std::vector<uint8_t>& cells, int empty, int movesLeft) {
        // The key leaves out the empty tile's place and the moves left because the cells settle
        // both: the empty tile is the sole 0, and the moves left are the sum over the blocks.
        const Key<Words> key = pack(cells);
        auto found = memo_.find(key);
        if (found != memo_.end()) return found->second;
        if (limit_ != 0 && memo_.size() >= limit_) {
            stopped_ = true;
            return {0, 0.0};
        }

        Node node{0, 0.0};
        if (movesLeft == 0) {
            node = solved(cells, empty) ? Node{1, 1.0} : Node{0, 0.0};
            if (node.solutions == 0) ++deadEnds_;
        } else {
            int legal = 0;
            double success = 0.0;
            for (int d = 0; d < kDirectionCount && !stopped_; ++d) {
                const int from = grid_.neighbours[empty][d];
                if (from < 0 || cells[from] < 4) continue;  // a block with at least one move
                // Counted before the colour test, so a hopeless move still lowers the random
                // chance: three legal moves, one hopeless and the others worth 1.0 and 0.5, give
                // 1.5 / 3 = 0.5.
                ++legal;
                const uint8_t moving = cells[from];
                // A block spends its last move here and stays for good: on a lane of
                // another colour nothing after this can solve the board.
                if (moving < 7 && moving - 4 != grid_.laneColor[empty]) {
                    ++deadEnds_;
                    continue;
                }
                // Taking 3 off spends one move and keeps the colour: 8 is colour 1 with two moves
                // left, 5 is colour 1 with one.
                cells[empty] = static_cast<uint8_t>(moving - 3);
                cells[from] = 0;
                const Node child = visit(cells, from, movesLeft - 1);
                cells[from] = moving;
                cells[empty] = 0;
                node.solutions = saturatingAdd(node.solutions, child.solutions);
                success += child.success;
            }
            if (legal == 0) ++deadEnds_;
            node.success = legal > 0 ? success / legal : 0.0;
        }
        // After a stop the sums are partial, so they must not be remembered.
        if (!stopped_) memo_.emplace(key, node);
        return node;
    }

    uint64_t states() const { return memo_.size(); }
    uint64_t deadEnds() const { return deadEnds_; }
    bool stopped() const { return stopped_; }

  private:
    static uint64_t saturatingAdd(uint64_t a, uint64_t b) {
        return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
    }

    bool solved(const std::vector<uint8_t>& cells, int empty) const {
        for (int i = 0; i < grid_.cellCount; ++i) {
            if (i == empty) continue;
            const int value = cells[i] - 1;  // 3 * movesLeft + colour, movesLeft is 0 here
            if (value != grid_.laneColor[i]) return false;
        }
        return true;
    }

    Key<Words> pack(const std::vector<uint8_t>& cells) const {
        Key<Words> key;
        int bit = 0;
        for (int i = 0; i < grid_.cellCount; ++i) {
            const uint64_t v = cells[i];
            key.words[bit / 64] |= v << (bit % 64);
            // A cell may straddle two words: at 5 bits a cell, cell 12 starts at bit 60, leaves 4
            // bits in word 0 and puts the fifth in word 1.
            if (bit % 64 + grid_.bitsPerCell > 64) key.words[bit / 64 + 1] |= v >> (64 - bit % 64);
            bit += grid_.bitsPerCell;
        }
        return key;
    }

    const Grid& grid_;
    uint64_t limit_;
    bool stopped_ = false;
    // Counts lost final boards, positions without a legal move and moves refused for their colour.
    // A position answered from the memo adds nothing more.
    uint64_t deadEnds_ = 0;
    std::unordered_map<Key<Words>, Node, KeyHash<Words>> memo_;
};

template <int Words>
SolveResult run(const Grid& grid, std::vector<uint8_t> cells, int empty, int movesLeft, uint64_t limit) {
    Search<Words> search(grid, limit);
    const Node root = search.visit(cells, empty, movesLeft);
    SolveResult result;
    result.loaded = true;
    if (search.stopped()) {
        result.states = limit + 1;
        return result;
    }
    result.solutions = root.solutions;
    result.states = search.states();
    result.deadEnds = search.deadEnds();
    result.randomSuccess = root.success;
    // For example, 64 states and 2 solutions give 6 - 1 = 5. With no solution the logarithm would
    // be minus infinity, hence the test.
    if (root.solutions > 0) {
        result.difficulty =
            std::log2(static_cast<double>(result.states)) - std::log2(static_cast<double>(root.solutions));
    }
    return result;
}

}  // namespace

SolveResult solveLevel(const Level& level, uint64_t stateLimit) {
    Board board;
    if (board.load(level) != LoadResult::Ok) return {};

    Grid grid;
    // Cells are all numbered before neighbours are linked below, because a neighbour can have a
    // higher index.
    std::vector<int> compact(board.cellCount(), -1);
    for (int i = 0; i < board.cellCount(); ++i) {
        if (board.stateAt(i) != -1) compact[i] = grid.cellCount++;
    }
    std::vector<uint8_t> cells(grid.cellCount, 0);
    int maxValue = 0;
    int movesLeft = 0;
    for (int i = 0; i < board.cellCount(); ++i) {
        const int c = compact[i];
        if (c < 0) continue;
        std::array<int, kDirectionCount> around{};
        for (int d = 0; d < kDirectionCount; ++d) {
            const int n = board.getAdjacentTileIndex(i, d);
            around[d] = n >= 0 ? compact[n] : -1;
        }
        grid.neighbours.push_back(around);
        grid.laneColor.push_back(board.laneColors[board.laneAt(i)]);
        if (i != board.emptyTileIndex) {
            const int state = board.stateAt(i);
            // 84 moves with colour 2 give 1 + 252 + 2 = 255, the largest value a byte holds.
            if (state > 84) return {};  // beyond a byte per cell; no record gets near it
            cells[c] = static_cast<uint8_t>(1 + 3 * state + board.colorAt(i));
            maxValue = std::max<int>(maxValue, cells[c]);
            movesLeft += state;
        }
    }
    while ((1 << grid.bitsPerCell) <= maxValue) ++grid.bitsPerCell;
    // The width is the smallest that holds the largest value: 7 fits in 3 bits, 8 needs 4. With 24
    // cells at 4 bits, the 96 bits fit the two-word key.
    const int bits = grid.bitsPerCell * grid.cellCount;
    const int empty = compact[board.emptyTileIndex];
    if (bits <= 128) return run<2>(grid, cells, empty, movesLeft, stateLimit);
    if (bits <= 256) return run<4>(grid, cells, empty, movesLeft, stateLimit);
    return run<13>(grid, cells, empty, movesLeft, stateLimit);  // 100 cells x 8 bits
}
