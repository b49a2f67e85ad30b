// The player's progress in memory: the current level and a copy of its record, the highest
// level reached, the status of each level (0 locked, 1 open, 2 done) and the two reserved
// fields. Its saved form is the progress text, enciphered by the host, in the progress file
// (ProgressFile.h); GameManager runs the exchange with the host in between.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/board/Level.h"
#include "game/state/KeptFile.h"
#include "game/state/ProgressFile.h"

class Progress {
  public:
    // A new game: level 0 open and current.
    Progress();

    // An index outside the table (0 .. kLevelCount - 1) is refused with a log line.
    void setCurLvlIdx(int idx);
    int getCurLvlIdx() const { return fields.curLvlIdx; }
    int getCurSetIdx() const { return fields.curLvlIdx / kLevelsPerSet; }
    const Level& getCurLevelData() const { return curLevelData; }
    void setCurLevelData(const Level& level) { curLevelData = level; }

    // Indexes outside the table (sets outside 0 .. kSetCount - 1) read as 0 and are not written.
    int getLastLevelIdx() const { return fields.lastLevelIdx; }
    int getLevelStatus(int idx) const;
    void setLevelStatus(int idx, int status);
    // Opens the current level when it lies beyond the highest level reached.
    void updateLastLevelIdx();
    int getLevelSetProgress(int set) const;

    // The plain text for the host to encipher.
    std::string text() const;
    // Reads a deciphered text into the fields and the current level's record with them; a text
    // that cannot be used changes nothing and is logged (false).
    bool takeText(const std::string& text);

    // The progress file in the writable path, kept by KeptFile (its rules are there): a file that
    // cannot be read is never written over, a damaged one goes to "<file>.damaged" before a save
    // replaces it, and the last good one stays as "<file>.prev", which a start uses when the main
    // file is missing, cannot be read or is damaged.
    //
    // Progress only goes forward: before a save is written, a progress file on disk that this game
    // has not read (another game on the same folder wrote it, or a .prev with more in it) is
    // deciphered and merged in, level by level the higher status and the furthest level reached.
    //
    // What a start does with the files: decipher `cipherText` (the main file's, or .prev's), start
    // a new game as a first start (settings reset, saved at once), start a new game keeping the
    // settings (saved at once), or play a new game in memory without saving yet.
    enum class Start { Decipher, FirstStart, NewGame, NewGameUnsaved };
    Start readFile(std::string& cipherText);
    // The spare to decipher when the text read turned out unusable: true (with its text, and one
    // log line) once, when there is a usable .prev.
    bool fallBackToPrevious(std::string& cipherText);
    // The text last handed for deciphering was read and taken: its file is a good one.
    void loadedFromFile();

    // Before a save is written: true with the enciphered text of a file on disk to merge first.
    bool needsMerge(std::string& cipherText);
    // The deciphered text of that file ("" when it did not decipher), merged into the fields.
    void takeMerge(const std::string& text);
    // Writes a new enciphered text (a failed write is logged and keeps the old file).
    void writeFile(const std::string& cipherText);

  private:
    progress::Fields fields;
    Level curLevelData;
    // The current level written to the file when another game has gone further than this one
    // had seen: the next start opens where that game stands, not where this one fell behind.
    int fileCurLvlIdx = -1;

    enum class Reading { Nothing, Main, Previous };
    Reading reading = Reading::Nothing;
    bool previousTried = false;
    KeptFile file{"progress", progress::kFileName};
    std::vector<uint8_t> readBytes;     // the file being deciphered
    std::vector<uint8_t> mergingBytes;  // the file being merged
    std::string mergingPath;
};
