// The player's progress in memory: the current level and a copy of its record, the highest
// level reached, the status of each level (0 locked, 1 open, 2 done) and the two reserved
// fields. Its saved form is the progress text, enciphered by the host, in the progress file
// (ProgressFile.h); GameManager runs the exchange with the host in between.
#pragma once

#include <string>

#include "game/board/Level.h"
#include "game/state/ProgressFile.h"

class Progress {
  public:
    // A new game: level 0 open and current.
    Progress();

    // An index outside 0..59 is refused with a log line.
    void setCurLvlIdx(int idx);
    int getCurLvlIdx() const { return fields.curLvlIdx; }
    int getCurSetIdx() const { return fields.curLvlIdx / kLevelsPerSet; }
    const Level& getCurLevelData() const { return curLevelData; }
    void setCurLevelData(const Level& level) { curLevelData = level; }

    // Indexes outside 0..59 (sets outside 0..5) read as 0 and are not written.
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

    // The progress file in the writable path: what it holds for the host to decipher (a file that
    // cannot be used is logged and left as it is), and writing a new enciphered text to it (a
    // failed write is logged and keeps the old file).
    progress::Stored readFile(std::string& cipherText) const;
    void writeFile(const std::string& cipherText) const;

  private:
    progress::Fields fields;
    Level curLevelData;
};
