// The player's progress in memory: the current level and a copy of its record, the highest
// level reached, the status of each level (0 locked, 1 open, 2 done) and the two reserved
// fields. Its saved form is the progress text, enciphered by the host, in the progress file
// (ProgressFile.h); GameManager runs the exchange with the host in between.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    // The progress file in the writable path, and what is kept beside it. Nothing the player
    // saved is ever lost to a save:
    // - a file that cannot be read (other than not being there) is logged, the game runs on a
    //   new game, and no save of this run writes over it: they are refused with one log line
    //   (the file may come back readable; a side file would have to be merged by hand anyway);
    // - a file that is damaged (cut short, or it does not decipher) is logged and moved aside to
    //   "<file>.damaged" (one copy, the newest) before the first save replaces it;
    // - at each save the last good file is kept as "<file>.prev" first, and a damaged main file
    //   falls back to it at start (one log line) before a new game.
    // The main file's enciphered text to decipher first; Unusable and Unreadable are logged.
    progress::Stored readFile(std::string& cipherText);
    // The spare to decipher when the main file's text turned out unusable: true (with its text,
    // and one log line) once, when there is a usable .prev.
    bool fallBackToPrevious(std::string& cipherText);
    // The text last handed for deciphering was read and taken: its file is the last good one.
    void loadedFromFile();
    // Writes a new enciphered text (a failed write is logged and keeps the old file).
    void writeFile(const std::string& cipherText);

  private:
    progress::Fields fields;
    Level curLevelData;

    enum class Reading { Nothing, Main, Previous };
    Reading reading = Reading::Nothing;
    bool mainUnreadable = false;  // never written over in this run
    bool refusalLogged = false;
    bool mainDamaged = false;  // moved to .damaged before the first save replaces it
    bool previousTried = false;
    std::vector<uint8_t> readBytes;  // the file being deciphered
    std::vector<uint8_t> lastGood;   // the last file known good, for .prev
};
