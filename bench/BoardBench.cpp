// The level tools' figures: solving the level with the largest search, checking the
// whole table, and both over all sixty levels (kept under a second on one core).
#include <benchmark/benchmark.h>

#include "game/board/LevelCheck.h"
#include "game/board/Solver.h"
#include "game/board/Tables.h"

namespace {

// Solves each level once and keeps the index with the most states. The strict comparison lets the
// first of equal levels win, and index 0 stands if no search reports a state.
int hardestLevel() {
    int hardest = 0;
    uint64_t most = 0;
    for (int i = 0; i < kLevelCount; ++i) {
        const uint64_t states = solveLevel(levelTable[i]).states;
        if (states > most) {
            most = states;
            hardest = i;
        }
    }
    return hardest;
}

void BM_SolveHardest(benchmark::State& state) {
    // Found before the loop, so the pass over the whole table stays out of the timing.
    const int level = hardestLevel();
    // Lives outside the loop because the counter below reads the states of the last solve.
    SolveResult result;
    for (auto _ : state) {
        result = solveLevel(levelTable[level]);
        benchmark::DoNotOptimize(result);
    }
    state.counters["level"] = level;
    state.counters["states"] = static_cast<double>(result.states);
}
BENCHMARK(BM_SolveHardest)->Unit(benchmark::kMillisecond);

void BM_VerifyTable(benchmark::State& state) {
    std::size_t problems = 0;
    for (auto _ : state) {
        // Cleared on each pass, so the counter shows the problems of one pass however many
        // iterations run.
        problems = 0;
        for (const Level& level : levelTable) problems += checkLevel(level).size();
        benchmark::DoNotOptimize(problems);
    }
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(BM_VerifyTable)->Unit(benchmark::kMicrosecond);

void BM_VerifyAndSolveTable(benchmark::State& state) {
    uint64_t states = 0;
    for (auto _ : state) {
        states = 0;
        for (const Level& level : levelTable) {
            // The returned problems are not counted here; DoNotOptimize keeps the check from being
            // dropped as unused work.
            benchmark::DoNotOptimize(checkLevel(level));
            states += solveLevel(level).states;
        }
    }
    // The total for a single pass over the table, since the sum restarts with each iteration.
    state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(BM_VerifyAndSolveTable)->Unit(benchmark::kMillisecond);

}  // namespace
