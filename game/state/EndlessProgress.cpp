/*
 * Keeps the endless run's fields in memory and moves them through KeptFile. Each text read goes
 * through take(), which parses it and marks its bytes good or damaged. load() tries the file and
 * then its spare; save() folds in what is on disk before it writes.
 */
#include "game/state/EndlessProgress.h"

#include "game/state/ProgressFile.h"
#include "vela/base/Log.h"

bool EndlessProgress::take(const std::vector<uint8_t>& bytes, endless::Fields& fields, std::string& error) {
    if (endless::parseText(std::string(bytes.begin(), bytes.end()), fields, error)) {
        file.markGood(bytes);
        return true;
    }
    file.markDamaged(bytes);
    return false;
}

void EndlessProgress::load() {
    current = endless::Fields();
    std::vector<uint8_t> bytes;
    std::string reason;
    const KeptFile::Found found = file.startReading(bytes, reason);
    // A refused text leaves current at its defaults, so with no usable spare either, the run
    // starts at level 1.
    if (found == KeptFile::Found::Bytes && take(bytes, current, reason)) return;
    if (found == KeptFile::Found::Bytes) {
        vela::log("Progress: endless run file %s unusable (%s)\n", file.path().c_str(), reason.c_str());
    } else if (found == KeptFile::Found::Unreadable) {
        vela::log("Progress: endless run file %s cannot be read (%s); this run saves nothing over it\n",
                  file.path().c_str(), reason.c_str());
    }
    // Damaged, unreadable or missing: the spare, when there is a good one.
    const std::string previous = file.sidePath(progress::kPreviousSuffix);
    if (file.readPrevious(bytes, reason) != KeptFile::Found::Bytes) return;
    endless::Fields spare;
    if (take(bytes, spare, reason)) {
        current = spare;
        vela::log("Progress: the endless run goes on from %s\n", previous.c_str());
    } else {
        vela::log("Progress: %s unusable too (%s); the endless run starts at level 1\n", previous.c_str(),
                  reason.c_str());
    }
}

void EndlessProgress::save(const endless::Fields& fields) {
    current = fields;
    // Another game on this folder may have gone further since: keep the further level.
    std::vector<uint8_t> bytes;
    // Each round merges into current, so its level can only rise; an unusable text is marked
    // damaged and adds nothing. fields() then gives the merged level, whether or not the write
    // succeeds.
    while (file.unseenOnDisk(bytes)) {
        endless::Fields other;
        std::string reason;
        if (take(bytes, other, reason)) current = endless::merged(current, other);
    }
    const std::string text = endless::formatText(current);
    file.write(std::vector<uint8_t>(text.begin(), text.end()));
}
