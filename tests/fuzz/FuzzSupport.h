// What every harness shares: a quiet log, a scratch folder in memory (saves flush to disk, and
// tmpfs makes that free), and a check that stops the run with the reason.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "vela/base/Log.h"

namespace fuzz {

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

inline void quietLog() {
    vela::setLogSink([](const std::string&) {});
}

// One folder per process, removed at exit.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::filesystem::path p = std::filesystem::path(base) / ("lanes-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        std::atexit([] { std::filesystem::remove_all(scratch()); });
        return p;
    }();
    return dir;
}

}  // namespace fuzz
