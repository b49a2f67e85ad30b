// Checks a level record against every rule the level table keeps, so that the
// tools (and a developer with a freshly exported record) can tell at once what is
// wrong with it and where.
#pragma once

#include <string>
#include <vector>

#include "game/board/Level.h"

struct LevelProblem {
    std::string property;  // which rule, e.g. "one empty tile"
    int cell = -1;         // the tile index (or list entry) concerned, -1 for the whole record
    std::string detail;
};

// Every problem found, in a fixed order; empty when the record is sound. The rules:
// a size of 1..10 by 1..10; theme 0..13; lane count 1..10; exactly one empty tile;
// states -1..4; lane colours 0..2, and colour 2 only with themes 6..13; the home lane
// of every cell that is not a hole below the lane count; the lane walk finding the
// record's lane count; the empty tile's lane index naming the lane it lies on; the
// dots adding up to the move count; solution entries inside the grid and not holes;
// unused entries 0; and the stored solution playing legally and solving the board
// at its last move and not before.
std::vector<LevelProblem> checkLevel(const Level& level);
