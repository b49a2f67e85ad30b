// The parts of the `levels` tool that tests drive directly: the level plan, picking
// levels by measurement (the generator and its grade are the board's, LevelGenerator.h),
// writing the table source and drawing a board as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/board/Level.h"
#include "game/board/LevelGenerator.h"
#include "game/board/Solver.h"

// One entry of a level plan: either a level drawn by hand and kept as the plan holds
// it, or a level to generate from `options`, chosen among `candidates` seeds from
// `seed` on: the one whose difficulty is closest to `targetDifficulty` among those a
// random tapper solves with a chance of at most `maxRandomSuccess` and whose search
// visits at most `maxStates` boards.
struct PlanEntry {
    int level = 0;
    bool keep = false;
    Level kept{};  // the record of a kept level
    GenerateOptions options;
    double targetDifficulty = 0;
    double maxRandomSuccess = 1.0;
    uint64_t maxStates = 400'000;  // keeps the whole table quick to solve
    uint64_t seed = 1;
    int candidates = 200;
};

// Reads a plan: one entry per line, "#" comments. Lines are
//   keep LEVEL
//   make LEVEL theme=T size=WxH holes=A-B lanes=A-B colors=C moves=M difficulty=D [random=P] [seed=S]
//        [candidates=N] [states=N]
// and a keep line is followed by its level's record in export text, so that the plan
// alone makes every level.
bool parsePlan(const std::string& text, std::vector<PlanEntry>& plan, std::string& error);

struct Chosen {
    Level level;
    SolveResult measure;
    uint64_t seed = 0;
};

// Makes the level of one plan entry; nullopt when no candidate passes. Uses up to
// `threads` threads; the result does not depend on their number.
std::optional<Chosen> makePlannedLevel(const PlanEntry& entry, int threads);

// The level table's source file: every record in export text, in order. The build
// writes it from game/board/levels.txt.
std::string levelTableSource(const std::vector<Level>& levels);

// The board drawn as text, top row first, odd rows shifted half a cell right. A
// block shows its colour letter (A, B, C for colours 0, 1, 2) and its dots, the
// empty tile "__", a hole nothing; under each row the lane of every cell.
std::string showLevel(const Level& level);
