/*
 * Formats into a stack buffer, falls back to the heap for longer lines, and hands the result to
 * the sink, or to stderr when the sink is empty.
 */
#include "vela/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace vela {

namespace {
LogSink& sink() {
    static LogSink current;
    return current;
}
}  // namespace

void setLogSink(LogSink newSink) {
    sink() = std::move(newSink);
}

void log(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so formatting a long line again needs its own copy.
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof(small), format, args);
    va_end(args);
    std::string line;
    if (needed < 0) {
        line = format;
    } else if (static_cast<size_t>(needed) < sizeof(small)) {
        line.assign(small, static_cast<size_t>(needed));
    } else {
        // The count leaves out the terminator: 511 characters still fit the small buffer, while
        // 512 need 513 bytes here.
        std::vector<char> big(static_cast<size_t>(needed) + 1);
        std::vsnprintf(big.data(), big.size(), format, copy);
        line.assign(big.data(), static_cast<size_t>(needed));
    }
    va_end(copy);
    if (sink()) {
        sink()(line);
    } else {
        std::fputs(line.c_str(), stderr);
        if (line.empty() || line.back() != '\n') std::fputc('\n', stderr);
    }
}

}  // namespace vela
