// The platform log: printf-style lines, one sink per host, nothing filtered.
#pragma once

#include <functional>
#include <string>

namespace vela {

// Formats like printf and hands the line to the sink. A trailing newline is the caller's
// (the game's lines are logged exactly as written).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The sink receives each formatted line. The default writes to stderr.
// Passing an empty function restores the default.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace vela
