#include "game/board/Solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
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

// A cell's value: 0 the empty tile, else 1 + 3 * movesLeft + colour. A board is its
// cells' values packed at `bitsPerCell` bits each into the fewest bytes. A block holds at
// most the moves a record can have, so a value needs 9 bits at most.
using Cell = uint16_t;
constexpr int kMaxCellBits = 9;
constexpr int kMaxKeyBytes = (kMaxCells * kMaxCellBits + 7) / 8;
using Key = std::array<uint8_t, kMaxKeyBytes>;

// solutions counts the winning move sequences from a position; success is the chance of winning
// from it when each move is picked evenly at random.
struct Node {
    uint64_t solutions;
    double success;
};

// The boards seen so far and what each leads to. Boards are stored back to back in
// fixed blocks (key bytes, then the node), found through an open-addressed table of
// their numbers: some 30-45 bytes a board instead of a hash map's 75-90, and no
// allocation per board.
class Memo {
  public:
    explicit Memo(int keyBytes) : keyBytes_(keyBytes), stride_(keyBytes + sizeof(Node)) {
        slots_.assign(1u << 12, 0);
    }

    uint64_t size() const { return count_; }

    // The node stored for `key`, or null.
    const uint8_t* find(const Key& key, uint64_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            const uint32_t slot = slots_[s];
            if (slot == 0) return nullptr;
            const uint8_t* entry = at(slot - 1);
            if (std::memcmp(entry, key.data(), keyBytes_) == 0) return entry + keyBytes_;
        }
    }

    void insert(const Key& key, uint64_t hash, const Node& node) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        if (count_ % kBlockEntries == 0)
            blocks_.push_back(std::make_unique<uint8_t[]>(kBlockEntries * stride_));
        uint8_t* entry = at(count_);
        std::memcpy(entry, key.data(), keyBytes_);
        std::memcpy(entry + keyBytes_, &node, sizeof node);
        place(hash, static_cast<uint32_t>(count_ + 1));
        ++count_;
    }

    static uint64_t hashOf(const Key& key, int keyBytes) {
        uint64_t h = 0x9e3779b97f4a7c15ull;
        for (int b = 0; b < keyBytes; b += 8) {
            uint64_t w = 0;
            std::memcpy(&w, key.data() + b, std::min(8, keyBytes - b));
            h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xbf58476d1ce4e5b9ull;
            h ^= h >> 31;
        }
        return h;
    }

  private:
    static constexpr uint64_t kBlockEntries = 1u << 16;

    uint8_t* at(uint64_t index) const {
        return blocks_[index / kBlockEntries].get() + (index % kBlockEntries) * stride_;
    }

    void place(uint64_t hash, uint32_t number) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = hash & mask;
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = number;
    }

    void grow() {
        slots_.assign(slots_.size() * 2, 0);
        Key key{};
        for (uint64_t i = 0; i < count_; ++i) {
            std::memcpy(key.data(), at(i), keyBytes_);
            place(hashOf(key, keyBytes_), static_cast<uint32_t>(i + 1));
        }
    }

    int keyBytes_;
    std::size_t stride_;
    uint64_t count_ = 0;
    std::vector<uint32_t> slots_;  // board number + 1, 0 for a free slot; at most half full
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};

class Search {
  public:
    Search(const Grid& grid, uint64_t limit)
        : grid_(grid), limit_(limit), keyBytes_((grid.bitsPerCell * grid.cellCount + 7) / 8), memo_(keyBytes_) {}

    // cells: value per compact cell; empty: compact index of the empty tile.
    Node visit(std::vector<Cell>& cells, int empty, int movesLeft) {
        const Key key = pack(cells);
        const uint64_t hash = Memo::hashOf(key, keyBytes_);
        if (const uint8_t* found = memo_.find(key, hash)) {
            Node node;
            std::memcpy(&node, found, sizeof node);
            return node;
        }
        // Counted on the way in, so that the boards still being searched count too.
        if (entered_ >= limit_) {
            stopped_ = true;
            return {0, 0.0};
        }
        ++entered_;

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
                ++legal;
                const Cell moving = cells[from];
                // A block spends its last move here and stays for good: on a lane of
                // another colour nothing after this can solve the board.
                if (moving < 7 && moving - 4 != grid_.laneColor[empty]) {
                    ++deadEnds_;
                    continue;
                }
                cells[empty] = static_cast<Cell>(moving - 3);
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
        if (!stopped_) memo_.insert(key, hash, node);
        return node;
    }

    uint64_t states() const { return memo_.size(); }
    uint64_t deadEnds() const { return deadEnds_; }
    bool stopped() const { return stopped_; }

  private:
    static uint64_t saturatingAdd(uint64_t a, uint64_t b) {
        return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
    }

    bool solved(const std::vector<Cell>& cells, int empty) const {
        for (int i = 0; i < grid_.cellCount; ++i) {
            if (i == empty) continue;
            const int value = cells[i] - 1;  // 3 * movesLeft + colour, movesLeft is 0 here
            if (value != grid_.laneColor[i]) return false;
        }
        return true;
    }

    Key pack(const std::vector<Cell>& cells) const {
        Key key{};
        int bit = 0;
        for (int i = 0; i < grid_.cellCount; ++i) {
            // A value starts inside one byte and reaches into at most the next one.
            const unsigned v = static_cast<unsigned>(cells[i]) << (bit % 8);
            key[bit / 8] = static_cast<uint8_t>(key[bit / 8] | (v & 0xff));
            if (bit % 8 + grid_.bitsPerCell > 8) key[bit / 8 + 1] = static_cast<uint8_t>(v >> 8);
            bit += grid_.bitsPerCell;
        }
        return key;
    }

    const Grid& grid_;
    uint64_t limit_;
    int keyBytes_;
    bool stopped_ = false;
    uint64_t entered_ = 0;  // boards found new; each is stored once its moves are searched
    uint64_t deadEnds_ = 0;
    Memo memo_;
};

SolveResult run(const Grid& grid, std::vector<Cell> cells, int empty, int movesLeft, uint64_t limit) {
    limit = std::min(limit, kMaxStateLimit);
    Search search(grid, limit);
    const Node root = search.visit(cells, empty, movesLeft);
    SolveResult result;
    result.loaded = true;
    if (search.stopped()) {
        result.stopped = true;
        result.states = limit + 1;
        return result;
    }
    result.solutions = root.solutions;
    result.states = search.states();
    result.deadEnds = search.deadEnds();
    result.randomSuccess = root.success;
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
    std::vector<int> compact(board.cellCount(), -1);
    for (int i = 0; i < board.cellCount(); ++i) {
        if (board.stateAt(i) != -1) compact[i] = grid.cellCount++;
    }
    std::vector<Cell> cells(grid.cellCount, 0);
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
            // More moves than a record holds: no sound record has them, and the search's
            // depth is the moves left.
            if (state > kMaxMoves) return {};
            cells[c] = static_cast<Cell>(1 + 3 * state + board.colorAt(i));
            maxValue = std::max<int>(maxValue, cells[c]);
            movesLeft += state;
        }
    }
    while ((1 << grid.bitsPerCell) <= maxValue) ++grid.bitsPerCell;
    return run(grid, cells, compact[board.emptyTileIndex], movesLeft, stateLimit);
}
