/*
 * Holds the game's progress in memory and carries it to and from the progress file, while the
 * caller does the deciphering between calls. A start calls readFile, gives the deciphered text to
 * takeText, then calls loadedFromFile on success or fallBackToPrevious on failure. A save repeats
 * needsMerge and takeMerge until needsMerge returns false, then passes the enciphered text() to
 * writeFile. The start calls share reading and readBytes, and the merge calls share mergingBytes,
 * so their order matters.
 */
#include "game/state/Progress.h"

#include "game/board/Tables.h"
#include "vela/base/Log.h"

namespace {

bool isLevelIndex(int idx) {
    return idx >= 0 && idx < kLevelCount;
}

}  // namespace

Progress::Progress() : fields(progress::newGameFields()), curLevelData(levelTable[0]) {}

void Progress::setCurLvlIdx(int idx) {
    if (!isLevelIndex(idx)) {
        vela::log("Progress: level index %d is outside 0..%d; current level unchanged\n", idx,
                  kLevelCount - 1);
        return;
    }
    fields.curLvlIdx = idx;
    // A level chosen here replaces one adopted from another game's file, so text() writes
    // curLvlIdx again.
    fileCurLvlIdx = -1;
    curLevelData = levelTable[idx];
}

int Progress::getLevelStatus(int idx) const {
    return isLevelIndex(idx) ? fields.levelStatus[idx] : 0;
}

void Progress::setLevelStatus(int idx, int status) {
    if (!isLevelIndex(idx)) {
        vela::log("Progress: level index %d is outside 0..%d; status not set\n", idx, kLevelCount - 1);
        return;
    }
    fields.levelStatus[idx] = status;
}

void Progress::updateLastLevelIdx() {
    // Strictly greater, so replaying an earlier level does not turn its status 2 back into 1. With
    // lastLevelIdx 7, level 8 raises it to 8 and is opened, while level 5 changes nothing.
    if (fields.curLvlIdx > fields.lastLevelIdx) {
        fields.lastLevelIdx = fields.curLvlIdx;
        setLevelStatus(fields.curLvlIdx, 1);
    }
}

int Progress::getLevelSetProgress(int set) const {
    if (set < 0 || set >= kSetCount) return 0;
    int done = 0;
    // levelStatus is indexed without a check here, so kSetCount * kLevelsPerSet must not exceed
    // kLevelCount.
    for (int i = set * kLevelsPerSet; i < (set + 1) * kLevelsPerSet; ++i) {
        if (fields.levelStatus[i] == 2) ++done;
    }
    return done;
}

std::string Progress::text() const {
    if (fileCurLvlIdx < 0) return progress::formatText(fields);
    progress::Fields written = fields;
    written.curLvlIdx = fileCurLvlIdx;
    return progress::formatText(written);
}

bool Progress::takeText(const std::string& text) {
    std::string reason;
    if (!progress::parseText(text, fields, reason)) {
        vela::log("Progress: stored progress unusable (%s); ignored\n", reason.c_str());
        return false;
    }
    // parseText has already refused an index outside the table, so this lookup needs no check.
    curLevelData = levelTable[fields.curLvlIdx];
    fileCurLvlIdx = -1;
    return true;
}

namespace {

// The enciphered text of file bytes, or false with why.
bool cipherTextOf(const std::vector<uint8_t>& bytes, std::string& cipherText, std::string& error) {
    return progress::decodeFile(bytes, cipherText, error);
}

}  // namespace

Progress::Start Progress::readFile(std::string& cipherText) {
    const std::string path = file.path();
    const std::string previous = file.sidePath(progress::kPreviousSuffix);
    std::string reason;
    reading = Reading::Nothing;
    switch (file.startReading(readBytes, reason)) {
        case KeptFile::Found::Bytes:
            if (cipherTextOf(readBytes, cipherText, reason)) {
                reading = Reading::Main;
                return Start::Decipher;
            }
            vela::log("Progress: progress file %s unusable (%s)\n", path.c_str(), reason.c_str());
            // Set even though decoding failed: fallBackToPrevious marks the bytes damaged and
            // tries the spare only if it sees that the main file was read.
            reading = Reading::Main;
            return fallBackToPrevious(cipherText) ? Start::Decipher : Start::NewGameUnsaved;
        case KeptFile::Found::Unreadable: {
            // The saves of this run are refused; the spare, if it reads, is played on meanwhile.
            std::string previousReason;
            // Keeps fallBackToPrevious from reading the same spare again if its text turns out
            // unusable.
            previousTried = true;
            if (file.readPrevious(readBytes, previousReason) == KeptFile::Found::Bytes &&
                cipherTextOf(readBytes, cipherText, previousReason)) {
                vela::log(
                    "Progress: progress file %s cannot be read (%s); starting from %s, and this run saves "
                    "nothing over it\n",
                    path.c_str(), reason.c_str(), previous.c_str());
                reading = Reading::Previous;
                return Start::Decipher;
            }
            vela::log(
                "Progress: progress file %s cannot be read (%s); playing a new game, and this run "
                "saves nothing over it\n",
                path.c_str(), reason.c_str());
            return Start::NewGameUnsaved;
        }
        case KeptFile::Found::Missing:
            break;
    }
    // No main file: a first start, unless a spare shows this is not one (a save killed at the
    // wrong moment by an older version, or a file removed by hand).
    previousTried = true;
    switch (file.readPrevious(readBytes, reason)) {
        case KeptFile::Found::Missing:
            return Start::FirstStart;
        case KeptFile::Found::Unreadable:
            // A spare that exists but cannot be read still shows that this is no first start.
            return Start::NewGame;
        case KeptFile::Found::Bytes:
            break;
    }
    if (!cipherTextOf(readBytes, cipherText, reason)) {
        vela::log("Progress: progress file %s is missing, and %s is unusable (%s); starting from a new game\n",
                  path.c_str(), previous.c_str(), reason.c_str());
        // reading is still Nothing, so a later fallBackToPrevious would not mark these bytes; they
        // are marked here.
        file.markDamaged(readBytes);
        return Start::NewGame;
    }
    vela::log("Progress: progress file %s is missing; starting from %s\n", path.c_str(), previous.c_str());
    reading = Reading::Previous;
    return Start::Decipher;
}

// Works at most one step down. After a bad main file, reading goes from Main to Nothing, then to
// Previous if the spare decodes, and the result is true. If the spare's text fails as well, the
// second call marks it damaged and returns false, because reading was no longer Main.
bool Progress::fallBackToPrevious(std::string& cipherText) {
    // What was read did not decipher or parse: damaged.
    if (reading != Reading::Nothing) file.markDamaged(readBytes);
    const bool wasMain = reading == Reading::Main;
    reading = Reading::Nothing;
    if (previousTried || !wasMain) return false;
    previousTried = true;
    const std::string path = file.sidePath(progress::kPreviousSuffix);
    std::string reason;
    const KeptFile::Found found = file.readPrevious(readBytes, reason);
    if (found != KeptFile::Found::Bytes) {
        readBytes.clear();
        return false;
    }
    if (!cipherTextOf(readBytes, cipherText, reason)) {
        vela::log("Progress: %s unusable too (%s); starting from a new game\n", path.c_str(), reason.c_str());
        file.markDamaged(readBytes);
        readBytes.clear();
        return false;
    }
    reading = Reading::Previous;
    vela::log("Progress: the progress file is damaged; falling back to %s\n", path.c_str());
    return true;
}

void Progress::loadedFromFile() {
    // After a new game reading is Nothing, so no bytes are marked good.
    if (reading != Reading::Nothing) file.markGood(readBytes);
    reading = Reading::Nothing;
}

bool Progress::needsMerge(std::string& cipherText) {
    // Each file looked at is remembered as good or damaged, so this ends once nothing new is there.
    while (file.unseenOnDisk(mergingBytes, &mergingPath)) {
        std::string reason;
        // On true, mergingBytes still holds this file, and takeMerge must run before the next call
        // so that it is marked good or damaged.
        if (cipherTextOf(mergingBytes, cipherText, reason)) return true;
        file.markDamaged(mergingBytes);
    }
    return false;
}

void Progress::takeMerge(const std::string& text) {
    progress::Fields other = progress::newGameFields();
    std::string reason;
    if (text.empty() || !progress::parseText(text, other, reason)) {
        file.markDamaged(mergingBytes);
        return;
    }
    file.markGood(mergingBytes);
    // A game that fell behind another keeps its own current level, but does not pull the next
    // start back to it.
    const bool behind = other.lastLevelIdx > fields.lastLevelIdx;
    // behind has to be worked out before this call, which raises lastLevelIdx. With 4 here and 9
    // in the file, behind is true, but after the merge both are 9 and the comparison would fail.
    if (progress::mergeFields(fields, other)) {
        vela::log("Progress: progress in %s that this game had not seen is kept\n", mergingPath.c_str());
    }
    if (behind) fileCurLvlIdx = other.curLvlIdx;
}

void Progress::writeFile(const std::string& cipherText) {
    file.write(progress::encodeFile(cipherText));
}
