/*
 * Turns the endless run's fields into their three-line text and back, and settles two differing
 * copies. parseText() splits and checks the whole text before it assigns either field, so a
 * refusal leaves the caller's values alone.
 */
#include "game/state/EndlessFile.h"

#include <algorithm>

namespace endless {

namespace {

constexpr const char* kHeading = "lanes-endless 1";

// "NAME VALUE" with VALUE of digits only, no sign and no leading zero.
bool readLine(const std::string& line, const std::string& name, int64_t& value) {
    if (line.size() <= name.size() + 1 || line.compare(0, name.size(), name) != 0 || line[name.size()] != ' ')
        return false;
    const std::string digits = line.substr(name.size() + 1);
    // Ten digits are enough for kMaxLevel and keep the sum far inside int64_t. "007" is refused; a
    // lone "0" passes here and is left to the caller's range check.
    if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return false;
    value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool refuse(std::string& error, const char* why) {
    error = why;
    return false;
}

}  // namespace

std::string formatText(const Fields& fields) {
    return std::string(kHeading) + "\nlevel " + std::to_string(fields.level) + "\nlast " +
           (fields.lastPlayed ? "1" : "0") + "\n";
}

bool parseText(const std::string& text, Fields& fields, std::string& error) {
    if (text.empty() || text.back() != '\n') return refuse(error, "cut short");
    std::string lines[4];
    int count = 0;
    std::size_t start = 0;
    // The text ends in a line break, so find() succeeds for every line and start finishes exactly
    // at text.size().
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (count == 3) return refuse(error, "more than three lines");
        lines[count++] = text.substr(start, end - start);
        start = end + 1;
    }
    if (count != 3 || lines[0] != kHeading) return refuse(error, "not an endless run file");
    int64_t level = 0;
    int64_t last = 0;
    if (!readLine(lines[1], "level", level) || level < 1 || level > kMaxLevel)
        return refuse(error, "no level from 1 to 1000000000");
    if (!readLine(lines[2], "last", last) || last > 1) return refuse(error, "no last-played flag 0 or 1");
    fields.level = static_cast<int32_t>(level);
    fields.lastPlayed = last == 1;
    return true;
}

Fields merged(const Fields& mine, const Fields& onDisk) {
    // With mine at level 5 and the disk at 8, the result is level 8 with mine's lastPlayed.
    Fields result = mine;
    result.level = std::max(mine.level, onDisk.level);
    return result;
}

}  // namespace endless
