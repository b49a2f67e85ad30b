// The endless run's file (EndlessFile.h) in the writable path, kept as the progress file is:
// - a file that cannot be read (other than by not being there) is logged, and no save of this
//   run writes over it;
// - a damaged one (not this game's text) is logged, the run falls back to "<file>.prev", and
//   the damaged file is moved aside to "<file>.damaged" before the first save replaces it;
// - each save keeps the last good file as "<file>.prev" first, and merges with what another
//   game may have written meanwhile (the further level wins);
// - writes go through vela's atomic file write, so a save cut short leaves the old file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/state/EndlessFile.h"

class EndlessProgress {
  public:
    // Reads the file (and its spare, when the file is damaged). No file: a run at level 1.
    void load();
    const endless::Fields& fields() const { return current; }
    // Keeps `fields` and writes them (a failed write is logged and keeps the old file).
    void save(const endless::Fields& fields);

  private:
    endless::Fields current;
    bool unreadable = false;  // never written over in this run
    bool refusalLogged = false;
    bool damaged = false;               // moved to .damaged before the first save replaces it
    std::vector<uint8_t> lastGood;      // the file last read or written, for .prev
};
