/*
 * Converts progress between three forms: the Fields struct, the plain text, and the bytes of the
 * file. Saving runs formatText and then, once the text is enciphered, encodeFile; loading runs
 * decodeFile and then parseText on the deciphered text. The file is a 32-bit count followed by one
 * 32-bit value per character, low byte first. Failures come back as a result value with the reason
 * in error, and mergeFields combines two sets of fields that have already been parsed.
 */
#include "game/state/ProgressFile.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "vela/io/FileUtils.h"

namespace progress {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void appendList(std::string& out, const int32_t* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        out += std::to_string(values[i]);
    }
}

void setReason(std::string& error, const char* text) {
    error = text;
}

}  // namespace

Fields newGameFields() {
    return Fields{};
}

// The layout is current level, last level and reserved count, then '#', the statuses, '#' and the
// flags, as in "3,5,0#2,2,2,1,...#0,0,...". parseText relies on this order.
std::string formatText(const Fields& fields) {
    std::string text = std::to_string(fields.curLvlIdx) + ',' + std::to_string(fields.lastLevelIdx) + ',' +
                       std::to_string(fields.reservedCount);
    text += '#';
    appendList(text, fields.levelStatus, kLevelCount);
    text += '#';
    int32_t flags[kLevelCount];
    for (int i = 0; i < kLevelCount; ++i) flags[i] = fields.reservedFlags[i] ? 1 : 0;
    appendList(text, flags, kLevelCount);
    return text;
}

// Empty pieces are dropped, so "1,,2" gives "1" and "2", and the 2 moves up to index 1. An empty
// text gives no pieces.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Returns false only for a blank field and then leaves value alone. Text after the digits is
// ignored and a field without digits reads as 0, so "12x" gives 12 and "abc" gives 0, both with
// true.
bool readNumber(const std::string& field, int32_t& value) {
    size_t i = 0;
    while (i < field.size() && isSpace(field[i])) ++i;
    if (i == field.size()) return false;
    bool negative = false;
    if (field[i] == '+' || field[i] == '-') {
        negative = field[i] == '-';
        ++i;
    }
    // Accumulate as a magnitude and clamp once past the limit, so long digit runs cannot overflow.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    // The limit is one higher for negative numbers, 2147483648 against 2147483647, so that
    // INT32_MIN can be read exactly.
    int64_t magnitude = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') {
        magnitude = magnitude * 10 + (field[i] - '0');
        if (magnitude > limit) magnitude = limit;
        ++i;
    }
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

bool parseText(const std::string& text, Fields& fields, std::string& error) {
    const std::vector<std::string> sections = split(text, '#');
    if (sections.size() < 2) {
        setReason(error, "fewer than two sections");
        return false;
    }
    const std::vector<std::string> header = split(sections[0], ',');
    if (header.size() < 2) {
        setReason(error, "header of fewer than two fields");
        return false;
    }

    // Work on a copy: a refused text leaves fields untouched, and values absent from the text keep
    // what the caller passed in.
    Fields read = fields;
    readNumber(header[0], read.curLvlIdx);
    readNumber(header[1], read.lastLevelIdx);
    if (header.size() == 3) readNumber(header[2], read.reservedCount);
    if (read.curLvlIdx < 0 || read.curLvlIdx >= kLevelCount || read.lastLevelIdx < 0 ||
        read.lastLevelIdx >= kLevelCount) {
        setReason(error, ("level index outside 0.." + std::to_string(kLevelCount - 1)).c_str());
        return false;
    }

    const std::vector<std::string> statuses = split(sections[1], ',');
    for (size_t i = 0; i < statuses.size() && i < static_cast<size_t>(kLevelCount); ++i) {
        readNumber(statuses[i], read.levelStatus[i]);
    }
    if (sections.size() == 3) {
        const std::vector<std::string> flags = split(sections[2], ',');
        for (size_t i = 0; i < flags.size() && i < static_cast<size_t>(kLevelCount); ++i) {
            // Starts from the present flag because readNumber leaves it unchanged for a blank
            // field.
            int32_t flag = read.reservedFlags[i] ? 1 : 0;
            readNumber(flags[i], flag);
            read.reservedFlags[i] = flag != 0;
        }
    }
    fields = read;
    return true;
}

// Takes the higher status per level, so {2,1,0} with {1,2,1} becomes {2,2,1}. The current level
// and the reserved fields are not merged. Returns true only if something rose, so merging the same
// fields again gives false.
bool mergeFields(Fields& fields, const Fields& other) {
    bool rose = false;
    for (int i = 0; i < kLevelCount; ++i) {
        if (other.levelStatus[i] > fields.levelStatus[i]) {
            fields.levelStatus[i] = other.levelStatus[i];
            rose = true;
        }
    }
    if (other.lastLevelIdx > fields.lastLevelIdx) {
        fields.lastLevelIdx = other.lastLevelIdx;
        rose = true;
    }
    return rose;
}

std::vector<uint8_t> encodeFile(const std::string& cipherText) {
    std::vector<uint8_t> bytes;
    bytes.reserve(4 * (cipherText.size() + 1));
    auto put = [&bytes](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
    };
    put(static_cast<uint32_t>(cipherText.size()));
    for (char c : cipherText) {
        // The signed cast extends the sign over the upper bytes: a masked byte 0xF0 is stored as
        // F0 FF FF FF. decodeFile needs only the first of the four.
        const auto masked = static_cast<int8_t>(static_cast<uint8_t>(c) ^ kProgressMask);
        put(static_cast<uint32_t>(static_cast<int32_t>(masked)));
    }
    return bytes;
}

bool decodeFile(const std::vector<uint8_t>& bytes, std::string& cipherText, std::string& error) {
    if (bytes.size() < 4) {
        setReason(error, "file shorter than its count");
        return false;
    }
    const uint32_t raw = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    const auto count = static_cast<int32_t>(raw);
    cipherText.clear();
    // A zero count, or one with the top bit set and so negative, is accepted as an empty text.
    if (count <= 0) return true;
    // Dividing the file size avoids an overflow from multiplying a large count. A 12-byte file has
    // room for (12 - 4) / 4 = 2 characters, so a count of 3 is refused; surplus bytes are ignored.
    if ((bytes.size() - 4) / 4 < static_cast<size_t>(count)) {
        setReason(error, "file shorter than its count");
        return false;
    }
    cipherText.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // Only the low byte of each value carries the character.
        cipherText += static_cast<char>(bytes[4 + 4 * static_cast<size_t>(i)] ^ kProgressMask);
    }
    return true;
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error, bool* missing) {
    int number = 0;
    const bool ok = vela::FileUtils::readFile(path, bytes, &number);
    // ENOENT alone counts as missing; other errors mean the file may exist but could not be read.
    if (missing) *missing = !ok && number == ENOENT;
    if (!ok) error = vela::FileUtils::errorText(number);
    return ok;
}

Stored readStored(const std::string& path, std::string& cipherText, std::string& error,
                  std::vector<uint8_t>* read) {
    std::vector<uint8_t> bytes;
    bool missing = false;
    if (!readFile(path, bytes, error, &missing)) return missing ? Stored::None : Stored::Unreadable;
    const Stored stored = decodeFile(bytes, cipherText, error) ? Stored::Text : Stored::Unusable;
    // The raw bytes are handed over for Unusable as well as Text, but not when the read itself
    // failed.
    if (read) read->swap(bytes);
    return stored;
}

}  // namespace progress
