// Fails every read-only open of one path with EACCES, as a file of mode 000 fails it for a player
// (the tests may run as root, for whom permissions never fail). FileUtils::restoreSystemCalls()
// ends it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "vela/io/FileUtils.h"

namespace vela_test {

inline std::string& refusedReadPath() {
    static std::string path;  // the replacement open cannot capture
    return path;
}

inline void refuseReadsOf(const std::string& path) {
    refusedReadPath() = path;
    vela::FileUtils::systemCalls().open = [](const char* p, int flags, unsigned mode) {
        if (p == refusedReadPath() && (flags & O_ACCMODE) == O_RDONLY) {
            errno = EACCES;
            return -1;
        }
        return ::open(p, flags, static_cast<mode_t>(mode));
    };
}

}  // namespace vela_test
