// Counts heap allocations made anywhere in lanes-bench, for the "allocs" counters of the
// frame benchmarks: read it before and after the timed loop.
#pragma once

#include <cstdint>

namespace lanes_bench {

// Calls of the global operator new (every form) since the program started.
uint64_t allocCount();

}  // namespace lanes_bench
