// Exhaustive search over every way to play a level from its initial board, with
// each distinct board visited once. Used by the level tools to measure levels.
#pragma once

#include <cstdint>

#include "game/board/Level.h"

struct SolveResult {
    bool loaded = false;       // false when Board::load refused the record
    uint64_t solutions = 0;    // distinct tap sequences that solve the level (saturates at 2^64 - 1)
    uint64_t states = 0;       // distinct boards reachable from the initial one, itself included
    double randomSuccess = 0;  // chance that a player tapping uniformly among the legal moves solves it
    uint64_t deadEnds = 0;     // unsolved boards without a legal move, and moves that strand a spent block
                               // on a lane of another colour (not searched further)
    double difficulty = 0;     // log2(states / solutions), 0 for an unsolvable level
};

// Solves the level. `stateLimit` stops the search (returning loaded = true and
// states = stateLimit + 1) on boards too large to search; 0 means no limit.
SolveResult solveLevel(const Level& level, uint64_t stateLimit = 0);
