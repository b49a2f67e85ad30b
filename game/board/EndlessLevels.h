// The endless run after the sixtieth level: level n (1, 2, ...) is made from n alone, so it is
// the same level for every player on every host and build. Each is generated and graded by the
// solver (LevelGenerator.h) and shown only once it passes; its difficulty and a random tapper's
// chance of solving it stay within the range of the table's last set (levels 50-59), rising
// over ten levels with two easier rests as that set does, and the themes take turns.
//
// Generation takes a few milliseconds a level; EndlessGenerator makes it in steps of one
// candidate each, for a host that cannot spare a thread and splits it over frames.
#pragma once

#include <cstdint>

#include "game/board/Level.h"
#include "game/board/Solver.h"

// The range of the last set of the table, as the solver measures it: the number of boards
// over the number of solutions (2^difficulty) from 68 (level 53, difficulty 6.087) to 419
// (level 59, 8.711), and the random tapper's chance from 1.313e-9 (level 59) to 7.502e-4
// (level 50).
constexpr uint64_t kEndlessRatioMin = 68;
constexpr uint64_t kEndlessRatioMax = 419;
constexpr double kEndlessRandomMin = 1.313e-9;
constexpr double kEndlessRandomMax = 7.502e-4;
// A candidate's search stops here: the last set needs at most 14219 boards but level 59.
constexpr uint64_t kEndlessStateLimit = 30'000;

// Within the last set's range (above), by the solver's measure.
bool isInEndlessRange(const SolveResult& measure);

class EndlessGenerator {
  public:
    // Level n, n >= 1 (smaller numbers are taken as 1).
    explicit EndlessGenerator(int n);

    // Makes and grades one candidate; true once the level is chosen.
    bool step();
    bool done() const { return done_; }
    // The level and its measure, once done().
    const Level& level() const { return level_; }
    const SolveResult& measure() const { return measure_; }
    int candidatesTried() const { return tried_; }

  private:
    void choose(const Level& level, const SolveResult& measure);

    int n_;
    int tried_ = 0;
    bool done_ = false;
    bool haveSpare_ = false;  // the best candidate so far, though off this level's target
    double spareOff_ = 0;
    Level spare_{};
    SolveResult spareMeasure_;
    Level level_{};
    SolveResult measure_;
};

// Endless level n, generated at once.
Level endlessLevel(int n);
