/*
 * Turns a level record into a short text code and back. The writer checks the values it will
 * store, packs them into one stream of bits, cuts that into 5-bit symbols and ends with a check
 * symbol. The reader goes the other way, from characters to symbols to bits, and takes the fields
 * in exactly the writer's order, so a change of order or width on one side needs the same change
 * on the other. Both find the starting empty tile with the same helper, because a solution stored
 * as directions is read from there. Entries past the counts are not stored and come back as 0.
 */
#include "game/board/LevelCode.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/board/TileGrid.h"

namespace {

// A symbol's value is its position here. I, L, O and U are left out; symbolValue reads the first
// three as the digits they resemble.
constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kSymbolBits = 5;
constexpr unsigned kVersion = 1;
constexpr int kVersionBits = 3;
constexpr int kMaxStateValue = 126;  // a cell's state + 1 fits 7 bits
constexpr int kMaxLaneValue = 127;

// Bits, lowest first, appended and read in the same order.
class BitWriter {
  public:
    void put(unsigned value, int bits) {
        for (int k = 0; k < bits; ++k) bits_.push_back((value >> k) & 1u);
    }
    const std::vector<uint8_t>& bits() const { return bits_; }

  private:
    std::vector<uint8_t> bits_;
};

class BitReader {
  public:
    explicit BitReader(std::vector<uint8_t> bits) : bits_(std::move(bits)) {}
    // When fewer than `bits` bits are left, nothing is taken and `value` stays as it was. A width
    // of 0 succeeds with value 0.
    bool get(int bits, unsigned& value) {
        if (pos_ + static_cast<std::size_t>(bits) > bits_.size()) return false;
        value = 0;
        for (int k = 0; k < bits; ++k) value |= static_cast<unsigned>(bits_[pos_++]) << k;
        return true;
    }
    // What is left is the padding of the last symbol: fewer than five bits, all zero.
    bool onlyPaddingLeft() const {
        if (bits_.size() - pos_ >= static_cast<std::size_t>(kSymbolBits)) return false;
        for (std::size_t k = pos_; k < bits_.size(); ++k) {
            if (bits_[k]) return false;
        }
        return true;
    }

  private:
    std::vector<uint8_t> bits_;
    std::size_t pos_ = 0;
};

// The smallest width that holds 0..maxValue: 5 gives 3, since 4 <= 5 < 8, and 0 gives 0, so a
// field that is 0 in every cell takes no room.
int bitsFor(int maxValue) {
    int bits = 0;
    while ((1 << bits) <= maxValue) ++bits;
    return bits;
}

// Multiplication in GF(32) modulo x^5 + x^2 + 1.
unsigned gfMul(unsigned a, unsigned b) {
    unsigned r = 0;
    while (b) {
        if (b & 1u) r ^= a;
        b >>= 1;
        a <<= 1;
        // Bit 5 stands for x^5, which the modulus turns into x^2 + 1: 16 times 2 is 32, and 32 ^
        // 0x25 is 5.
        if (a & 32u) a ^= 0x25u;
    }
    return r & 31u;
}

// Sum of symbol i times x^(i + 1): one changed symbol, or two neighbours swapped, always
// changes it.
unsigned checkValue(const std::vector<unsigned>& symbols) {
    unsigned sum = 0;
    // The weights run 2, 4, 8, 16, 5 and so on, never 0. Symbols 1, 3 give 2 ^ 12 = 14; swapped,
    // they give 6 ^ 4 = 2.
    unsigned weight = 2;
    for (unsigned s : symbols) {
        sum ^= gfMul(weight, s);
        weight = gfMul(weight, 2);
    }
    return sum;
}

int symbolValue(char c) {
    // Folding the case first lets a small o, i or l reach the look-alike rules below.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    for (int k = 0; k < 32; ++k) {
        if (kAlphabet[k] == c) return k;
    }
    return -1;
}

// The empty tile the board starts from: the highest-indexed 0 cell, as Board::load takes it.
int startEmpty(const Level& level, int cells) {
    int empty = -1;
    for (int i = 0; i < cells; ++i) {
        if (level.tileStates[i] == 0) empty = i;
    }
    return empty;
}

// The solution as directions from the empty tile, when every move is a neighbour of it.
bool movesAsDirections(const Level& level, const TileGrid& grid, std::vector<int>& directions) {
    int empty = startEmpty(level, grid.cellCount());
    if (empty < 0) return false;
    // A move leaves its own cell empty, so each direction is taken from the cell the move before
    // it vacated. A single move that is no neighbour sends the whole solution back to plain
    // indexes, and the caller then ignores what `directions` holds.
    for (int k = 0; k < level.moveCount; ++k) {
        const int d = grid.getAdjacentDirection(empty, level.moves[k]);
        if (d < 0 || level.moves[k] < 0) return false;
        directions.push_back(d);
        empty = level.moves[k];
    }
    return true;
}

}  // namespace

std::string levelCode(const Level& level) {
    const int w = static_cast<int>(level.size.width);
    const int h = static_cast<int>(level.size.height);
    // Sizes are floats: 3.5 is cut to 3 by the cast, and the comparison with the original refuses
    // it.
    if (w < 1 || w > kMaxBoardSide || h < 1 || h > kMaxBoardSide || level.size.width != static_cast<float>(w) ||
        level.size.height != static_cast<float>(h))
        return "";
    if (level.themeIndex < 0 || level.themeIndex >= kThemeCount || level.laneCount < 1 ||
        level.laneCount > kMaxLanes || level.moveCount < 0 || level.moveCount > kMaxMoves)
        return "";
    const int cells = w * h;
    int maxState = 0;
    int maxLane = 0;
    for (int i = 0; i < cells; ++i) {
        if (level.tileStates[i] < -1 || level.tileStates[i] > kMaxStateValue - 1) return "";
        // Holes are held to this too, so a negative lane index on a hole leaves the whole level
        // without a code.
        if (level.tileLaneIndexes[i] < 0 || level.tileLaneIndexes[i] > kMaxLaneValue) return "";
        maxState = std::max(maxState, level.tileStates[i] + 1);
        maxLane = std::max(maxLane, level.tileLaneIndexes[i]);
    }
    for (int k = 0; k < level.laneCount; ++k) {
        if (level.laneColorIndexes[k] < 0 || level.laneColorIndexes[k] > kMaxBlockColor) return "";
    }
    for (int k = 0; k < level.moveCount; ++k) {
        if (level.moves[k] < 0 || level.moves[k] >= cells) return "";
    }

    BitWriter out;
    out.put(kVersion, kVersionBits);
    out.put(static_cast<unsigned>(w - 1), 4);
    out.put(static_cast<unsigned>(h - 1), 4);
    out.put(static_cast<unsigned>(level.themeIndex), 4);
    out.put(static_cast<unsigned>(level.laneCount - 1), 4);
    for (int k = 0; k < level.laneCount; ++k) out.put(static_cast<unsigned>(level.laneColorIndexes[k]), 2);
    // The widths follow this board's largest values and go ahead of the cells, so the reader knows
    // them in time. States up to 4 are stored as 0..5, in 3 bits each.
    const int stateBits = bitsFor(maxState);
    const int laneBits = bitsFor(maxLane);
    out.put(static_cast<unsigned>(stateBits), 3);
    out.put(static_cast<unsigned>(laneBits), 3);
    for (int i = 0; i < cells; ++i) {
        out.put(static_cast<unsigned>(level.tileStates[i] + 1), stateBits);
        out.put(static_cast<unsigned>(level.tileLaneIndexes[i]), laneBits);
    }
    out.put(static_cast<unsigned>(level.moveCount), 7);
    TileGrid grid;
    grid.width = w;
    grid.height = h;
    std::vector<int> directions;
    const bool byDirection = movesAsDirections(level, grid, directions);
    out.put(byDirection ? 1u : 0u, 1);
    // This width is not stored; the reader derives it from the cell count in the same way. On 21
    // cells an index takes 5 bits, a direction 2.
    const int moveBits = bitsFor(cells - 1);
    for (int k = 0; k < level.moveCount; ++k) {
        if (byDirection)
            out.put(static_cast<unsigned>(directions[k]), 2);
        else
            out.put(static_cast<unsigned>(level.moves[k]), moveBits);
    }

    const std::vector<uint8_t>& bits = out.bits();
    std::vector<unsigned> symbols;
    for (std::size_t at = 0; at < bits.size(); at += kSymbolBits) {
        unsigned s = 0;
        // The last symbol may run out of bits and keeps zeros on top, as onlyPaddingLeft expects.
        // A board 3 wide starts with 1, 0, 0 for the version and 0, 1 from the width less one: 1 +
        // 16 = 17, the letter H.
        for (int k = 0; k < kSymbolBits && at + k < bits.size(); ++k) s |= static_cast<unsigned>(bits[at + k]) << k;
        symbols.push_back(s);
    }
    std::string code;
    for (unsigned s : symbols) code += kAlphabet[s];
    code += kAlphabet[checkValue(symbols)];
    return code;
}

bool readLevelCode(const std::string& code, Level& level, std::string& error) {
    std::vector<unsigned> symbols;
    for (char c : code) {
        // Hyphens and spaces may group a code anywhere; they never enter the check sum.
        if (c == '-' || c == ' ') continue;
        const int v = symbolValue(c);
        if (v < 0) {
            const bool printable = c > ' ' && c < 127;
            error = printable ? std::string("not a level code: '") + c + "' is not one of its letters or digits"
                            : std::string("not a level code: it holds a character that is not a letter or digit");
            return false;
        }
        symbols.push_back(static_cast<unsigned>(v));
    }
    if (symbols.size() < 2) {
        error = "not a level code: too short";
        return false;
    }
    // A 10 x 10 board with 10 lanes, states up to 4 and 100 moves as directions takes 953 bits,
    // that is 191 symbols and the check symbol.
    if (symbols.size() > 200) {
        error = "not a level code: too long";
        return false;
    }
    const unsigned check = symbols.back();
    symbols.pop_back();
    // Tested before any field is decoded, so a typing slip gets this message and not a puzzling
    // one about some field.
    if (checkValue(symbols) != check) {
        error = "not a level code: the check symbol does not match (a character is mistyped or missing)";
        return false;
    }

    std::vector<uint8_t> bits;
    for (unsigned s : symbols) {
        for (int k = 0; k < kSymbolBits; ++k) bits.push_back((s >> k) & 1u);
    }
    BitReader in(std::move(bits));
    const auto cut = [&error] {
        error = "not a level code: it ends before the level does";
        return false;
    };
    const auto bad = [&error](const char* what) {
        error = std::string("not a level code: ") + what;
        return false;
    };
    unsigned version = 0, wBits = 0, hBits = 0, theme = 0, lanes = 0;
    if (!in.get(kVersionBits, version)) return cut();
    // The layout of everything after these three bits holds for this version only.
    if (version != kVersion) return bad("it is of another version of the game");
    if (!in.get(4, wBits) || !in.get(4, hBits) || !in.get(4, theme) || !in.get(4, lanes)) return cut();
    const int w = static_cast<int>(wBits) + 1;
    const int h = static_cast<int>(hBits) + 1;
    // Four bits carry sizes up to 16, so the limits are tested before the sizes index the record's
    // arrays.
    if (w > kMaxBoardSide || h > kMaxBoardSide) return bad("its board is larger than 10 x 10");
    if (static_cast<int>(theme) >= kThemeCount) return bad("its colour theme does not exist");
    if (static_cast<int>(lanes) + 1 > kMaxLanes) return bad("it has more than 10 lanes");

    // Filled aside and copied at the very end, so `level` is unchanged whenever false is returned.
    Level read{};
    read.size = vela::Size(static_cast<float>(w), static_cast<float>(h));
    read.themeIndex = static_cast<int32_t>(theme);
    read.laneCount = static_cast<int32_t>(lanes) + 1;
    for (int k = 0; k < read.laneCount; ++k) {
        unsigned color = 0;
        if (!in.get(2, color)) return cut();
        if (static_cast<int>(color) > kMaxBlockColor) return bad("a lane has a colour that does not exist");
        read.laneColorIndexes[k] = static_cast<int32_t>(color);
    }
    unsigned stateBits = 0, laneBits = 0;
    if (!in.get(3, stateBits) || !in.get(3, laneBits)) return cut();
    const int cells = w * h;
    for (int i = 0; i < cells; ++i) {
        unsigned state = 0, lane = 0;
        if (!in.get(static_cast<int>(stateBits), state) || !in.get(static_cast<int>(laneBits), lane)) return cut();
        // Seven bits hold one value more than a code is made with: a record read must code again.
        if (static_cast<int>(state) > kMaxStateValue) return bad("a cell holds more moves than a code can");
        read.tileStates[i] = static_cast<int32_t>(state) - 1;
        read.tileLaneIndexes[i] = static_cast<int32_t>(lane);
    }
    unsigned moveCount = 0, byDirection = 0;
    if (!in.get(7, moveCount) || !in.get(1, byDirection)) return cut();
    if (static_cast<int>(moveCount) > kMaxMoves) return bad("its solution is longer than 100 moves");
    read.moveCount = static_cast<int32_t>(moveCount);
    TileGrid grid;
    grid.width = w;
    grid.height = h;
    int empty = startEmpty(read, cells);
    // Directions need a cell to start from; with no moves the missing empty tile does no harm.
    if (byDirection && empty < 0 && moveCount > 0) return bad("its solution starts from no empty tile");
    const int moveBits = bitsFor(cells - 1);
    for (int k = 0; k < read.moveCount; ++k) {
        unsigned value = 0;
        // An index can exceed the board even at the right width: 21 cells use 5 bits, which reach
        // 31, so 21..31 are refused below.
        if (!in.get(byDirection ? 2 : moveBits, value)) return cut();
        int tile = static_cast<int>(value);
        if (byDirection) {
            tile = grid.getAdjacentTileIndex(empty, static_cast<int>(value));
            if (tile < 0) return bad("its solution leaves the board");
            empty = tile;
        } else if (tile >= cells) {
            return bad("its solution leaves the board");
        }
        read.moves[k] = tile;
    }
    if (!in.onlyPaddingLeft()) return bad("it goes on after the level ends");
    level = read;
    return true;
}
