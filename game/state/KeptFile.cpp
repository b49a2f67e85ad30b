/*
 * Keeps one file in the writable path through a cycle of read, judge and replace. The owner reads
 * with startReading and readPrevious, then reports its verdict through markGood or markDamaged,
 * and those verdicts are held as whole byte strings in `seen`. write() reads the disk again and
 * looks the old bytes up there, which decides the side file they go to before the new bytes take
 * their place. The two unreadable flags are set while reading and never cleared by a save, so
 * startReading has to come before the first write.
 */
#include "game/state/KeptFile.h"

#include <cerrno>

#include "game/state/ProgressFile.h"
#include "vela/base/Log.h"
#include "vela/io/FileUtils.h"

namespace {

using vela::FileUtils;

constexpr size_t kSeenKept = 8;  // this run's reads and writes; older ones are long replaced

// Only ENOENT counts as Missing, which lets a save create the file; any other error, such as a
// refused permission, is Unreadable and blocks overwriting. `error` is filled in both cases.
KeptFile::Found readAt(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    int number = 0;
    if (FileUtils::readFile(path, bytes, &number)) return KeptFile::Found::Bytes;
    error = FileUtils::errorText(number);
    return number == ENOENT ? KeptFile::Found::Missing : KeptFile::Found::Unreadable;
}

}  // namespace

KeptFile::KeptFile(std::string label, std::string name) : label(std::move(label)), name(std::move(name)) {}

std::string KeptFile::path() const {
    return FileUtils::getInstance()->getWritablePath() + name;
}

std::string KeptFile::sidePath(const char* suffix) const {
    return path() + suffix;
}

KeptFile::Found KeptFile::startReading(std::vector<uint8_t>& bytes, std::string& error) {
    const std::string main = path();
    if (const int removed = FileUtils::removeStaleTemporaries(main)) {
        vela::log("Progress: removed %d temporary file(s) that unfinished saves left beside %s\n", removed,
                  main.c_str());
    }
    const Found found = readAt(main, bytes, error);
    unreadableMain = found == Found::Unreadable;
    return found;
}

KeptFile::Found KeptFile::readPrevious(std::vector<uint8_t>& bytes, std::string& error) {
    const Found found = readAt(sidePath(progress::kPreviousSuffix), bytes, error);
    if (found == Found::Unreadable && !unreadablePrevious) {
        unreadablePrevious = true;
        vela::log("Progress: %s cannot be read (%s); it is left as it is\n",
                  sidePath(progress::kPreviousSuffix).c_str(), error.c_str());
    }
    return found;
}

// Known bytes get the new verdict in place and keep their position, so marking them again does not
// make them newer.
void KeptFile::remember(const std::vector<uint8_t>& bytes, bool good) {
    for (Seen& s : seen) {
        if (s.bytes == bytes) {
            s.good = good;
            return;
        }
    }
    // The ninth distinct content pushes out the oldest, which then counts as unseen again.
    if (seen.size() == kSeenKept) seen.erase(seen.begin());
    seen.push_back(Seen{bytes, good});
}

// The pointer leads into `seen` and holds only until the next remember(), which may erase or
// reallocate.
const KeptFile::Seen* KeptFile::find(const std::vector<uint8_t>& bytes) const {
    for (const Seen& s : seen) {
        if (s.bytes == bytes) return &s;
    }
    return nullptr;
}

// `bytes` serves as the read buffer for both candidates, so its content means something only when
// the result is true.
bool KeptFile::unseenOnDisk(std::vector<uint8_t>& bytes, std::string* where) const {
    std::string reason;
    for (const std::string& candidate : {path(), sidePath(progress::kPreviousSuffix)}) {
        if (candidate != path() && unreadablePrevious) break;
        if (readAt(candidate, bytes, reason) == Found::Bytes && !find(bytes)) {
            if (where) *where = candidate;
            return true;
        }
    }
    return false;
}

KeptFile::Side KeptFile::keepBeside(const char* suffix, const std::vector<uint8_t>& bytes, std::string& error) {
    const bool previous = std::string(suffix) == progress::kPreviousSuffix;
    const std::string side = sidePath(suffix);
    // This also covers a .prev that readPrevious found unreadable and has already logged, so
    // nothing is logged twice.
    if (previous && unreadablePrevious) return Side::LeftAlone;
    int number = 0;
    const FileUtils::Entry entry = FileUtils::examine(side, &number);
    if (entry == FileUtils::Entry::NotAFile || entry == FileUtils::Entry::Unreadable) {
        bool& logged = sideLogged[previous ? 0 : 1];
        if (!logged) {
            if (entry == FileUtils::Entry::NotAFile) {
                vela::log("Progress: %s is not a file (%s); left alone, and saving without it\n", side.c_str(),
                          FileUtils::errorText(number).c_str());
            } else {
                vela::log("Progress: %s cannot be read (%s); it is left as it is\n", side.c_str(),
                          FileUtils::errorText(number).c_str());
            }
        }
        logged = true;
        if (previous && entry == FileUtils::Entry::Unreadable) unreadablePrevious = true;
        // LeftAlone lets the save go on, while Failed stops it when the bytes are damaged.
        return Side::LeftAlone;
    }
    return FileUtils::linkOrCopy(path(), side, bytes, error) ? Side::Kept : Side::Failed;
}

bool KeptFile::write(const std::vector<uint8_t>& bytes) {
    const std::string main = path();
    if (unreadableMain) {
        if (!refusalLogged) {
            vela::log("Progress: %s not saved: %s could not be read at start, and is left as it is\n",
                      label.c_str(), main.c_str());
        }
        refusalLogged = true;
        return false;
    }
    std::vector<uint8_t> old;
    std::string reason;
    // The main file is read afresh because it may have changed since startReading. An unreadable
    // result here refuses this save only; unreadableMain stays false and the next save tries
    // again.
    const Found found = readAt(main, old, reason);
    if (found == Found::Unreadable) {
        vela::log("Progress: %s not saved: %s cannot be read (%s), and is left as it is\n", label.c_str(),
                  main.c_str(), reason.c_str());
        return false;
    }
    std::string error;
    if (found == Found::Bytes) {
        // What the owner found damaged goes aside; anything else is the last good file (bytes
        // that came since the owner looked are kept as .prev, where the next save reads them).
        const Seen* known = find(old);
        // Bytes without a verdict are treated like good ones and go to .prev.
        if (known && !known->good) {
            if (keepBeside(progress::kDamagedSuffix, old, error) == Side::Failed) {
                vela::log("Progress: %s not saved: the damaged %s could not be kept as %s (%s)\n",
                          label.c_str(), main.c_str(), sidePath(progress::kDamagedSuffix).c_str(), error.c_str());
                return false;
            }
        } else if (keepBeside(progress::kPreviousSuffix, old, error) == Side::Failed) {
            // A failed .prev is only logged and the save continues, unlike a failed .damaged
            // above.
            vela::log("Progress: %s%s not kept (%s)\n", main.c_str(), progress::kPreviousSuffix, error.c_str());
        }
    }
    if (!FileUtils::getInstance()->writeDataToFile(bytes, main, error)) {
        vela::log("Progress: %s not saved to %s (%s); the previous file is kept\n", label.c_str(), main.c_str(),
                  error.c_str());
        return false;
    }
    // Recording the new bytes keeps unseenOnDisk from reporting this save as foreign, and sends
    // them to .prev at the next write.
    markGood(bytes);
    return true;
}
