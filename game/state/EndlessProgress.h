// The endless run's file (EndlessFile.h) in the writable path, kept by KeptFile as the progress
// file is (its rules are there): a file that cannot be read is never written over; a damaged one
// falls back to its .prev and goes aside as .damaged before a save replaces it; every save keeps
// the last good file as .prev and merges with what another game on the folder wrote since (the
// further level wins). The text needs no cipher, so it is read and written at once.
#pragma once

#include <vector>

#include "game/state/EndlessFile.h"
#include "game/state/KeptFile.h"

class EndlessProgress {
  public:
    // Reads the file (or its spare). No usable file: a run at level 1.
    void load();
    const endless::Fields& fields() const { return current; }
    // Keeps `fields` (merged with what is on disk) and writes them; a failed write is logged by
    // KeptFile and keeps the old file.
    void save(const endless::Fields& fields);

  private:
    // The fields in `bytes` when they are this game's text; otherwise marks them damaged.
    bool take(const std::vector<uint8_t>& bytes, endless::Fields& fields, std::string& error);

    KeptFile file{"endless run", endless::kFileName};
    endless::Fields current;
};
