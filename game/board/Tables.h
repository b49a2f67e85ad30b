// The content compiled into the game: the sixty levels, the colour themes, the
// theme of each level set on the level selection screen, and the layout of the
// level selection board.
#pragma once

#include "game/board/Level.h"
#include "vela/math/Types.h"

extern const Level levelTable[kLevelCount];
extern const vela::Color3B themeTable[kThemeCount][kThemeColorCount];
extern const int setThemeIndexes[kSetCount];
extern const Level levelSelectionBoard;
