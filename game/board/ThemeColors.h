// Which block colours a theme has: a theme whose block slot for a colour is black does not
// define that colour (themes 0..5 have two, 0 and 1; the others all three).
#pragma once

#include "game/board/Level.h"

// The number of block colours theme `themeIndex` defines, 2 or 3; a theme outside the table
// counts as theme 0, as it draws.
int getThemeBlockColorCount(int themeIndex);

// The first of the level's lanes whose colour its theme does not define, or -1.
int findLaneOutsideTheme(const Level& level);
