// The content compiled into the game: the levels (kLevelCount), the colour themes, the
// theme of each level set on the level selection screen, and the layout of the
// level selection board.
#pragma once

#include <array>

#include "game/board/Level.h"
#include "vela/math/Types.h"

// Compiled from game/board/levels.txt: the build writes its definition with `levels table`.
extern const Level levelTable[kLevelCount];
extern const vela::Color3B themeTable[kThemeCount][kThemeColorCount];
extern const std::array<int, kSetCount> setThemeIndexes;
extern const Level levelSelectionBoard;
