// A level record as a short code a person can read out, type or send: the record packed into
// bits, written in 32 letters and digits (no I, L, O or U, so nothing looks like something
// else), and a check symbol at the end. Any single changed or swapped symbol is refused.
//
//     const std::string code = levelCode(level);      // "1C3Q..." ("" when it cannot be coded)
//     Level shared;
//     std::string error;
//     if (!readLevelCode(code, shared, error)) log("%s", error.c_str());
//
// The code holds every field of the record that has a meaning: size, theme, lanes and their
// colours, each cell's state and lane index (a hole's too, so a table record comes back
// whole) and the solution. Entries past the used part of each array come back 0. Reading
// takes lower case as well, the look-alikes O for 0 and I or L for 1, and ignores '-' and
// spaces, so a code copied from a chat or written in groups still reads.
#pragma once

#include <string>

#include "game/board/Level.h"

// The code of a record; "" when the record holds something a code cannot carry (a size
// outside 1..10, a theme outside 0..13, lanes outside 1..10, a lane colour outside 0..2, a
// state below -1 or above 126, a negative lane index or one above 127, a move count outside
// 0..100 or a move outside the grid). Every record the game plays can be coded.
std::string levelCode(const Level& level);

// Reads a code. False, with the reason in one line in `error` and `level` untouched, for
// anything that is not a code of this game: a wrong symbol, a wrong check symbol, a code cut
// short or too long, or a record with values out of range. A code that reads may still hold
// a level that cannot be played (Board::load says so).
bool readLevelCode(const std::string& code, Level& level, std::string& error);
