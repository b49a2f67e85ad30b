// Making levels: a board shape with holes, lanes and colours, scrambled backwards from its
// solved position, and the solver's grade of the result. The level tools make the table's
// levels with it (tools/levels/plan.txt) and the game makes its endless levels with it
// (EndlessLevels.h), so both get the same levels from the same seeds.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "game/board/Level.h"
#include "game/board/Solver.h"

// What a generated level looks like. Holes are placed at random, and the shape is
// kept only when its cells hang together, its outer rows and columns are used and
// the walk finds a lane count in range; the lanes get `colors` distinct colours.
struct GenerateOptions {
    int width = 2;
    int height = 4;
    int holesMin = 0;
    int holesMax = 0;
    int lanesMin = 2;
    int lanesMax = 5;
    int colors = 2;  // distinct lane colours, 2 or 3
    int moves = 6;
    int themeIndex = 0;
    int maxDots = 4;  // dots on one block
};

// The random choices of the generator.
class LevelRandom {
  public:
    virtual ~LevelRandom() = default;
    virtual int between(int lo, int hi) = 0;  // uniform in lo..hi, both included
    virtual void shuffle(std::vector<int>& values) = 0;
};

// The standard library's engine and distributions: what the level plan was made with, so the
// table levels come out as they are. Distributions differ between standard libraries, so this
// is for the tools, which run on the build machine only.
class StdLevelRandom : public LevelRandom {
  public:
    explicit StdLevelRandom(uint64_t seed) : engine_(seed) {}
    int between(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    void shuffle(std::vector<int>& values) override;

  private:
    std::mt19937_64 engine_;
};

// Integer arithmetic only, every step written here (splitmix64, unbiased by rejection, and a
// Fisher-Yates shuffle): the same numbers from the same seed on every host and compiler, the
// browser build included. The endless levels depend on it; changing it changes them.
class PortableLevelRandom : public LevelRandom {
  public:
    explicit PortableLevelRandom(uint64_t seed) : state_(seed) {}
    uint64_t next();
    int between(int lo, int hi) override;
    void shuffle(std::vector<int>& values) override;

  private:
    uint64_t state_;
};

// One candidate, scrambled backwards from its solved board the way the editor does
// it: a block moved into the empty cell gains a dot and the move is put at the
// front of the solution. Every block is moved at least once, so the record has a
// single 0 cell. Reproducible: the same options and random numbers give the same level.
// nullopt when no shape or scramble fits the options within a few thousand tries.
std::optional<Level> generateLevel(const GenerateOptions& options, LevelRandom& random);
// The plan's form: StdLevelRandom from `seed`.
std::optional<Level> generateLevel(const GenerateOptions& options, uint64_t seed);

// The grade a level must pass to be shown: solvable, a random tapper's chance at most
// `maxRandomSuccess`, and a search of at most `maxStates` boards.
struct GradeLimits {
    double maxRandomSuccess = 1.0;
    uint64_t maxStates = 400'000;
};
// The solver's measure of `level` within the limits (the search stops past maxStates).
SolveResult gradeLevel(const Level& level, const GradeLimits& limits);
bool passesGrade(const SolveResult& measure, const GradeLimits& limits);
