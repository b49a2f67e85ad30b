// The player's progress as text and as a file.
//
// The plain text, handed to the host cipher:
//   "cur,last,reserved#s0,s1,...#f0,f1,..."   (one status and one flag for each of kLevelCount levels)
// The file "usr-data-2020.db": a signed 32-bit little-endian count, then one signed 32-bit
// little-endian value per byte of the enciphered text, that byte XOR kProgressMask,
// sign-extended. No magic, no version: files already on players' devices look like this.
//
// The standard library and vela's file utilities only (no scene, no GameManager), so the
// progress tool and the tests share it with the game. It reads files with FileUtils::readFile;
// the game's saves and the progress tool write them through FileUtils::writeFileAtomically.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/board/Level.h"

namespace progress {

constexpr const char* kFileName = "usr-data-2020.db";
// Part of the file format: changing it makes every stored file unreadable.
constexpr uint8_t kProgressMask = 0x5A;

struct Fields {
    int32_t curLvlIdx = 0;
    int32_t lastLevelIdx = 0;
    int32_t reservedCount = 0;
    int32_t levelStatus[kLevelCount] = {1};
    bool reservedFlags[kLevelCount] = {};
};

// A new game: level 0 open and current, everything else zero.
Fields newGameFields();

std::string formatText(const Fields& fields);

// Non-empty pieces between separators; empty pieces vanish.
std::vector<std::string> split(const std::string& text, char separator);

// Leading white space, optional sign, digits, stopping at the first other character; no number
// reads 0; beyond 32 bits reads the nearest limit. False for a field of white space only, whose
// target is then left as it was.
bool readNumber(const std::string& field, int32_t& value);

// Applies a deciphered text onto `fields`. A text that cannot be used as a whole (fewer than two
// sections, a header of fewer than two fields, a current or last level outside the table) changes
// nothing and returns false with a reason in `error`. List fields beyond the last level are ignored.
bool parseText(const std::string& text, Fields& fields, std::string& error);

// Merges what another save holds into `fields`: each level's status and the furthest level
// reached rise to the higher of the two; the current level and the reserved fields stay. True
// when anything rose.
bool mergeFields(Fields& fields, const Fields& other);

// The file bytes for an enciphered text.
std::vector<uint8_t> encodeFile(const std::string& cipherText);

// The enciphered text of a file. False (with a reason in `error`) when the file is shorter than its count
// says; a count of 0 or less gives an empty text; bytes past the count are ignored.
bool decodeFile(const std::vector<uint8_t>& bytes, std::string& cipherText, std::string& error);

// False when the file cannot be read, with why in `error`; `missing` tells the one case that
// means there is no progress yet (nothing at the path) from every other (a folder in its place,
// no permission, an I/O error).
bool readFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
              bool* missing = nullptr);

// What the progress file at `path` holds for the game to decipher: nothing (no file), a file that
// cannot be read (`error` set), nothing it can use (`error` set), or the enciphered text.
// Every host and the game read it this way; `bytes` gets the file as read.
enum class Stored { None, Unreadable, Unusable, Text };
Stored readStored(const std::string& path, std::string& cipherText, std::string& error,
                  std::vector<uint8_t>* bytes = nullptr);

// Beside the progress file: the last good file, kept at each save, and a damaged one, kept
// before it is ever replaced. Both in the same format, so the progress tool reads them too.
constexpr const char* kPreviousSuffix = ".prev";
constexpr const char* kDamagedSuffix = ".damaged";

}  // namespace progress
