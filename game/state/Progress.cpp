#include "game/state/Progress.h"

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
    if (fields.curLvlIdx > fields.lastLevelIdx) {
        fields.lastLevelIdx = fields.curLvlIdx;
        setLevelStatus(fields.curLvlIdx, 1);
    }
}

int Progress::getLevelSetProgress(int set) const {
    if (set < 0 || set >= kSetCount) return 0;
    int done = 0;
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
    curLevelData = levelTable[fields.curLvlIdx];
    return true;
}

progress::Stored Progress::readFile(std::string& cipherText) const {
    const std::string path = progressPath();
    std::string reason;
    const progress::Stored stored = progress::readStored(path, cipherText, &reason);
    if (stored == progress::Stored::Unusable) {
        // Keep the file: the next save replaces it, and until then support can still look at it.
        vela::log("GameManager: progress file %s unusable (%s); starting from a new game\n", path.c_str(),
                  reason.c_str());
    }
    return stored;
}

void Progress::writeFile(const std::string& cipherText) const {
    const std::string path = progressPath();
    std::string error;
    if (!vela::FileUtils::getInstance()->writeDataToFile(progress::encodeFile(cipherText), path, &error)) {
        vela::log("GameManager: progress not saved to %s (%s); the previous file is kept\n", path.c_str(),
                  error.c_str());
    }
}
