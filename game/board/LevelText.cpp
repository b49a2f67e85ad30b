/*
 * Turns level records into source text and back. Parsing runs one Reader over the whole text and
 * reads records until only blanks and comments remain. A record is read field by field in the
 * fixed order the export writes, so the two directions must change together. The Reader holds the
 * position, the current line and the first error; a failure travels up as false while its message
 * and line wait there for the final report.
 */
#include "game/board/LevelText.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

// A small tokenizer over the record text: punctuation, integers and the size type.
class Reader {
  public:
    // Keeps a reference, not a copy: the text must outlive the Reader.
    explicit Reader(const std::string& text) : text_(text) {}

    bool atEnd() {
        skipSpace();
        return pos_ >= text_.size();
    }
    int line() const { return line_; }
    const std::string& error() const { return error_; }

    bool expect(char c) {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return fail(std::string("expected '") + c + "'");
    }
    bool accept(char c) {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool peek(char c) {
        skipSpace();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    // Finds the end of the digits first and moves past them only on success. A lone "-" has no
    // digits and fails; "+5" reads as 5.
    bool readInt(int& value) {
        skipSpace();
        std::size_t end = pos_;
        if (end < text_.size() && (text_[end] == '-' || text_[end] == '+')) ++end;
        const std::size_t digits = end;
        while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end]))) ++end;
        if (end == digits) return fail("expected a number");
        // strtol reports a value too big for long through errno but never clears it, hence the
        // reset. The tighter range below keeps the cast to int exact.
        errno = 0;
        const long v = std::strtol(text_.c_str() + pos_, nullptr, 10);
        if (errno != 0 || v < -1000000 || v > 1000000) return fail("number out of range");
        value = static_cast<int>(v);
        pos_ = end;
        return true;
    }
    // The size type: "vela::Size" (any qualifier ending in "Size").
    bool readSizeName() {
        skipSpace();
        std::size_t end = pos_;
        while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) ||
                                      text_[end] == ':' || text_[end] == '_'))
            ++end;
        const std::string name = text_.substr(pos_, end - pos_);
        if (name.size() < 4 || name.compare(name.size() - 4, 4, "Size") != 0)
            return fail("expected vela::Size");
        pos_ = end;
        return true;
    }
    // Keeps just the first message and the line reached by then, so a later failure on the way out
    // can't hide the cause. Returns false so that callers can return its result directly.
    bool fail(const std::string& message) {
        if (error_.empty()) {
            error_ = message;
            errorLine_ = line_;
        }
        return false;
    }
    int errorLine() const { return errorLine_; }

  private:
    void skipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // Line feeds are counted here alone. A comment is skipped up to its line feed but not
            // over it, so the next round counts that line.
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    const std::string& text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int errorLine_ = 0;
    std::string error_;
};

// "{ a, b, c, }" into at most `capacity` entries.
bool readList(Reader& in, int32_t* out, int capacity, const char* what, int& count) {
    count = 0;
    if (!in.expect('{')) return false;
    while (!in.accept('}')) {
        int value = 0;
        if (!in.readInt(value)) return false;
        // Checked before the store, so the array is not written past its end: with a capacity of
        // 3, the fourth value fails.
        if (count >= capacity) return in.fail(std::string("too many ") + what);
        out[count++] = value;
        // The comma after the last entry is optional, but two entries need one between them: "1 2"
        // fails at the 2.
        if (!in.accept(',') && !in.peek('}')) return in.fail("expected ',' or '}'");
    }
    return true;
}

bool readField(Reader& in, int& value) {
    return in.readInt(value) && in.expect(',');
}

bool readRecord(Reader& in, Level& level) {
    level = Level{};
    int count = 0;
    int w = 0;
    int h = 0;
    if (!in.expect('{') || !in.readSizeName() || !in.expect('(') || !in.readInt(w) || !in.expect(',') ||
        !in.readInt(h) || !in.expect(')') || !in.expect(','))
        return false;
    // Must come before the grids are read, because w * h is the capacity passed for them.
    if (w < 1 || w > kMaxBoardSide || h < 1 || h > kMaxBoardSide) return in.fail("size outside 1..10");
    level.size = vela::Size(static_cast<float>(w), static_cast<float>(h));
    int theme = 0;
    int lanes = 0;
    if (!readField(in, theme) || !readField(in, lanes)) return false;
    level.themeIndex = theme;
    level.laneCount = lanes;
    if (!readList(in, level.laneColorIndexes, kMaxLanes, "lane colours", count) || !in.expect(','))
        return false;
    if (!readList(in, level.tileStates, w * h, "tile states", count) || !in.expect(',')) return false;
    if (!readList(in, level.tileLaneIndexes, w * h, "tile lane indexes", count) || !in.expect(','))
        return false;
    int moveCount = 0;
    if (!readField(in, moveCount)) return false;
    level.moveCount = moveCount;
    if (!readList(in, level.moves, kMaxMoves, "moves", count)) return false;
    in.accept(',');
    if (!in.expect('}')) return false;
    in.accept(',');
    return true;
}

}  // namespace

std::string exportLevelText(const Level& level) {
    const int w = static_cast<int>(level.size.width);
    const int h = static_cast<int>(level.size.height);
    std::string out = "{\n";
    out += "vela::Size(" + std::to_string(w) + ", " + std::to_string(h) + "), // Level Size\n";
    out += std::to_string(level.themeIndex) + ", // Theme Index\n";
    out += std::to_string(level.laneCount) + ", // Lane Count\n";
    out += "{\n";
    // Bounded by the array as well as by the record's count, so a count above kMaxLanes can't read
    // past the end.
    for (int k = 0; k < level.laneCount && k < kMaxLanes; ++k)
        out += std::to_string(level.laneColorIndexes[k]) + ",\n";
    out += "}, // Lane Color Indexes\n";
    for (const int32_t* grid : {level.tileStates, level.tileLaneIndexes}) {
        out += "{\n";
        for (int y = 0; y < h; ++y) {
            // Rows are packed at the level's own width, not at the largest: on a board 3 wide, x 2
            // in row 1 is entry 5.
            for (int x = 0; x < w; ++x) out += std::to_string(grid[x + y * w]) + ", ";
            out += "\n";
        }
        out += grid == level.tileStates ? "}, // Tile States\n" : "}, // Tile Lane Indexes\n";
    }
    out += std::to_string(level.moveCount) + ", // Move Count\n";
    out += "{\n";
    for (int k = 0; k < level.moveCount && k < kMaxMoves; ++k) out += std::to_string(level.moves[k]) + ", ";
    out += "\n}, // Moves\n";
    out += "},";
    return out;
}

bool parseLevelText(const std::string& text, std::vector<Level>& levels, LevelTextError& error) {
    Reader in(text);
    // Records gather here and reach the caller only once the whole text has been read, so a
    // failure leaves levels as it was. Text without records succeeds with an empty list.
    std::vector<Level> read;
    while (!in.atEnd()) {
        Level level;
        if (!readRecord(in, level)) {
            error.line = in.errorLine();
            error.message = "record " + std::to_string(read.size()) + ": " + in.error();
            return false;
        }
        read.push_back(level);
    }
    levels = std::move(read);
    return true;
}
