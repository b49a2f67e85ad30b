// The level record as source text: the form the editor's EXPORT prints and the
// level table is written in, so that a printed record pastes into the table.
//
//     {
//     vela::Size(1, 3), // Level Size
//     0, // Theme Index
//     2, // Lane Count
//     {
//     0,
//     1,
//     }, // Lane Color Indexes
//     {
//     1,
//     ...
//     }, // Moves
//     },
//
// Rows of the grids are written from row 0 (the lowest on screen); the lane colour,
// tile and move lists hold only their used entries.
#pragma once

#include <string>
#include <vector>

#include "game/board/Level.h"

// The record as export text, ending with "},"; no line feed after it. Writes the
// record's own theme index (the editor's captures always carry 0).
std::string exportLevelText(const Level& level);

struct LevelTextError {
    int line = 0;  // 1-based
    std::string message;
};

// Reads every record of `text` (records one after another, "//" comments and blank
// lines anywhere). On success fills `levels` and returns true; otherwise returns false
// with the first error. Unlisted entries of a record are 0; a size must be whole
// numbers 1..10 and no list may hold more entries than its array.
bool parseLevelText(const std::string& text, std::vector<Level>& levels, LevelTextError& error);
