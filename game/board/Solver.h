// Exhaustive search over every way to play a level from its initial board, with
// each distinct board visited once. Used by the level tools to measure levels.
#pragma once

#include <cstdint>

#include "game/board/Level.h"

struct SolveResult {
    bool loaded = false;       // false when Board::load refused the record, or a block holds more
                               // moves than a record can
    uint64_t solutions = 0;    // distinct tap sequences that solve the level (saturates at 2^64 - 1)
    uint64_t states = 0;       // distinct boards reachable from the initial one, itself included
    double randomSuccess = 0;  // chance that a player tapping uniformly among the legal moves solves it
    uint64_t deadEnds = 0;     // unsolved boards without a legal move, and moves that strand a spent block
                               // on a lane of another colour (not searched further)
    double difficulty = 0;     // log2(states / solutions), 0 for an unsolvable level
    bool stopped = false;      // the search met its limit of states; nothing else above is measured
};

// The search keeps every board it has seen, some 30-50 bytes each: the default limit keeps
// any record of up to 3 x 10 cells under 1 GiB and well under half a minute.
constexpr uint64_t kDefaultStateLimit = 16'000'000;
constexpr uint64_t kMaxStateLimit = 4'000'000'000;

// Solves the level. A search that would visit more than `stateLimit` boards (at most
// kMaxStateLimit) stops there, returning loaded = true, stopped = true and
// states = stateLimit + 1.
SolveResult solveLevel(const Level& level, uint64_t stateLimit = kDefaultStateLimit);
