// The content compiled into the game: the sixty levels, the colour themes, the
// theme of each level set on the level selection screen, and the layout of the
// level selection board.
#pragma once

#include "game/board/Level.h"
#include "vela/math/Types.h"

// Compiled from game/board/levels.txt: the build writes its definition with `levels table`.
extern const Level levelTable[kLevelCount];
extern const vela::Color3B themeTable[kThemeCount][kThemeColorCount];
extern const int setThemeIndexes[kSetCount];
extern const Level levelSelectionBoard;
