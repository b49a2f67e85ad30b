#include "game/state/EndlessProgress.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "vela/base/Log.h"
#include "vela/io/FileUtils.h"

namespace {

std::string endlessPath() {
    return vela::FileUtils::getInstance()->getWritablePath() + endless::kFileName;
}

enum class Read { Missing, Unreadable, Damaged, Good };

Read readFields(const std::string& path, endless::Fields& fields, std::vector<uint8_t>& bytes, std::string& why) {
    int number = 0;
    if (!vela::FileUtils::readFile(path, bytes, &number)) {
        why = std::strerror(number);
        return number == ENOENT ? Read::Missing : Read::Unreadable;
    }
    return endless::parseText(std::string(bytes.begin(), bytes.end()), fields, &why) ? Read::Good : Read::Damaged;
}

}  // namespace

void EndlessProgress::load() {
    current = endless::Fields();
    const std::string path = endlessPath();
    std::vector<uint8_t> bytes;
    std::string why;
    switch (readFields(path, current, bytes, why)) {
        case Read::Missing:
            return;
        case Read::Good:
            lastGood = bytes;
            return;
        case Read::Unreadable:
            unreadable = true;
            vela::log("GameManager: endless run file %s cannot be read (%s); the run starts at level 1, and "
                      "this run saves nothing over it\n",
                      path.c_str(), why.c_str());
            return;
        case Read::Damaged:
            break;
    }
    damaged = true;
    vela::log("GameManager: endless run file %s unusable (%s)\n", path.c_str(), why.c_str());
    const std::string previous = path + ".prev";
    if (readFields(previous, current, bytes, why) == Read::Good) {
        lastGood = bytes;
        vela::log("GameManager: falling back to %s\n", previous.c_str());
    } else {
        current = endless::Fields();
    }
}

void EndlessProgress::save(const endless::Fields& fields) {
    current = fields;
    const std::string path = endlessPath();
    if (unreadable) {
        if (!refusalLogged)
            vela::log("GameManager: endless run not saved: %s could not be read at start, and is left as it is\n",
                      path.c_str());
        refusalLogged = true;
        return;
    }
    auto* files = vela::FileUtils::getInstance();
    std::string error;
    if (damaged) {
        // rename() keeps the damaged bytes as they are; nothing is saved unless they are kept.
        const std::string aside = path + ".damaged";
        if (std::rename(path.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
            vela::log("GameManager: endless run not saved: the damaged %s could not be kept as %s (%s)\n",
                      path.c_str(), aside.c_str(), std::strerror(errno));
            return;
        }
        damaged = false;
    } else {
        // Another game on this folder may have gone further since: keep the further level.
        endless::Fields onDisk;
        std::vector<uint8_t> bytes;
        std::string why;
        if (readFields(path, onDisk, bytes, why) == Read::Good) {
            current = endless::merged(current, onDisk);
            lastGood = bytes;
        }
        if (!lastGood.empty() && !files->writeDataToFile(lastGood, path + ".prev", &error))
            vela::log("GameManager: %s.prev not kept (%s)\n", path.c_str(), error.c_str());
    }
    const std::string text = endless::formatText(current);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    if (!files->writeDataToFile(bytes, path, &error)) {
        vela::log("GameManager: endless run not saved to %s (%s); the previous file is kept\n", path.c_str(),
                  error.c_str());
        return;
    }
    lastGood = bytes;
}
