/*
 * Holds level progress in memory and carries its enciphered text to and from the progress file.
 * Deciphering happens in the caller, so loading is a sequence: readFile hands out a text, takeText
 * accepts or refuses the plain form, then loadedFromFile confirms a success or fallBackToPrevious
 * offers the spare, which goes through the same steps. Flags and two byte buffers remember the
 * outcome, and writeFile uses them to decide whether to refuse a save, move the main file aside or
 * refresh the spare first.
 */
#include "game/state/Progress.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/board/Tables.h"
#include "vela/base/Log.h"
#include "vela/io/FileUtils.h"

namespace {

bool isLevelIndex(int idx) {
    return idx >= 0 && idx < kLevelCount;
}

std::string progressPath() {
    return vela::FileUtils::getInstance()->getWritablePath() + progress::kFileName;
}

}  // namespace

Progress::Progress() : fields(progress::newGameFields()), curLevelData(levelTable[0]) {}

void Progress::setCurLvlIdx(int idx) {
    if (!isLevelIndex(idx)) {
        vela::log("GameManager: level index %d is outside 0..%d; current level unchanged\n", idx,
                  kLevelCount - 1);
        return;
    }
    fields.curLvlIdx = idx;
    curLevelData = levelTable[idx];
}

int Progress::getLevelStatus(int idx) const {
    return isLevelIndex(idx) ? fields.levelStatus[idx] : 0;
}

void Progress::setLevelStatus(int idx, int status) {
    if (!isLevelIndex(idx)) {
        vela::log("GameManager: level index %d is outside 0..%d; status not set\n", idx, kLevelCount - 1);
        return;
    }
    fields.levelStatus[idx] = status;
}

void Progress::updateLastLevelIdx() {
    // Going back to a level at or below the highest one changes nothing, so a finished level keeps
    // status 2 instead of dropping to 1.
    if (fields.curLvlIdx > fields.lastLevelIdx) {
        fields.lastLevelIdx = fields.curLvlIdx;
        setLevelStatus(fields.curLvlIdx, 1);
    }
}

int Progress::getLevelSetProgress(int set) const {
    if (set < 0 || set >= kSetCount) return 0;
    int done = 0;
    // The range check above matters because this loop indexes levelStatus directly. With ten
    // levels to a set, set 2 counts indexes 20 to 29.
    for (int i = set * kLevelsPerSet; i < (set + 1) * kLevelsPerSet; ++i) {
        if (fields.levelStatus[i] == 2) ++done;
    }
    return done;
}

std::string Progress::text() const {
    return progress::formatText(fields);
}

bool Progress::takeText(const std::string& text) {
    std::string reason;
    if (!progress::parseText(text, fields, &reason)) {
        vela::log("GameManager: stored progress unusable (%s); ignored\n", reason.c_str());
        return false;
    }
    // parseText accepts only a current index inside the table, so the lookup needs no check of its
    // own.
    curLevelData = levelTable[fields.curLvlIdx];
    return true;
}

progress::Stored Progress::readFile(std::string& cipherText) {
    const std::string path = progressPath();
    std::string reason;
    const progress::Stored stored = progress::readStored(path, cipherText, &reason, &readBytes);
    reading = stored == progress::Stored::Text ? Reading::Main : Reading::Nothing;
    if (stored == progress::Stored::Unreadable) {
        mainUnreadable = true;
        vela::log(
            "GameManager: progress file %s cannot be read (%s); playing a new game, and this run "
            "saves nothing over it\n",
            path.c_str(), reason.c_str());
    } else if (stored == progress::Stored::Unusable) {
        mainDamaged = true;
        vela::log("GameManager: progress file %s unusable (%s)\n", path.c_str(), reason.c_str());
    }
    return stored;
}

bool Progress::fallBackToPrevious(std::string& cipherText) {
    if (reading == Reading::Main) mainDamaged = true;  // it read, but did not decipher or parse
    // A missing or unreadable main file leaves mainDamaged false, so the spare is not consulted
    // for it. previousTried ends the sequence when the spare's own text fails too, since
    // mainDamaged is still true then.
    if (previousTried || !mainDamaged) {
        reading = Reading::Nothing;
        return false;
    }
    previousTried = true;
    const std::string path = progressPath() + progress::kPreviousSuffix;
    std::string reason;
    const progress::Stored stored = progress::readStored(path, cipherText, &reason, &readBytes);
    if (stored != progress::Stored::Text) {
        reading = Reading::Nothing;
        if (stored != progress::Stored::None)
            vela::log("GameManager: %s unusable too (%s); starting from a new game\n", path.c_str(),
                      reason.c_str());
        return false;
    }
    reading = Reading::Previous;
    vela::log("GameManager: the progress file is damaged; falling back to %s\n", path.c_str());
    return true;
}

void Progress::loadedFromFile() {
    // After a fallback this keeps the spare's bytes, not those of the damaged main file.
    if (reading != Reading::Nothing) lastGood = readBytes;
    reading = Reading::Nothing;
}

void Progress::writeFile(const std::string& cipherText) {
    const std::string path = progressPath();
    auto* files = vela::FileUtils::getInstance();
    if (mainUnreadable) {
        if (!refusalLogged) {
            vela::log(
                "GameManager: progress not saved: %s could not be read at start, and is left as it "
                "is\n",
                path.c_str());
        }
        refusalLogged = true;
        return;
    }
    std::string error;
    if (mainDamaged) {
        // rename() keeps the damaged bytes as they are; nothing is saved unless they are kept.
        const std::string damaged = path + progress::kDamagedSuffix;
        // ENOENT means there is nothing left to preserve, so the save goes on.
        if (std::rename(path.c_str(), damaged.c_str()) != 0 && errno != ENOENT) {
            vela::log("GameManager: progress not saved: the damaged %s could not be kept as %s (%s)\n",
                      path.c_str(), damaged.c_str(), std::strerror(errno));
            return;
        }
        // Cleared only after the move, so a failed rename is tried again at the next save. This
        // branch does not rewrite the spare, which may be the only good copy.
        mainDamaged = false;
    } else if (!lastGood.empty() &&
               !files->writeDataToFile(lastGood, path + progress::kPreviousSuffix, &error)) {
        vela::log("GameManager: %s%s not kept (%s)\n", path.c_str(), progress::kPreviousSuffix,
                  error.c_str());
    }
    const std::vector<uint8_t> bytes = progress::encodeFile(cipherText);
    if (!files->writeDataToFile(bytes, path, &error)) {
        vela::log("GameManager: progress not saved to %s (%s); the previous file is kept\n", path.c_str(),
                  error.c_str());
        return;
    }
    // Set only after a successful write. If saves A and B succeed in turn, B first puts A's bytes
    // into the spare.
    lastGood = bytes;
}
