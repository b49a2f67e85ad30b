// Which block colours a theme has: a theme whose block slot for a colour is black does not
// define that colour (themes 0..5 have two, 0 and 1; the others all three).
#pragma once

#include "game/board/Level.h"

// The number of block colours theme `themeIndex` defines, 2 or 3; a theme outside the table
// counts as theme 0, as it draws.
int getThemeBlockColorCount(int themeIndex);

// The first of the level's lanes whose colour its theme does not define, or -1.
int findLaneOutsideTheme(const Level& level);

// The theme a level is drawn with in play: its own, unless one of its lanes has a colour that
// theme lacks (an editor record keeps theme 0 whatever its lanes), then the first theme of the
// table that has every colour its lanes use, so that no block is drawn black with black dots.
int getDrawingThemeIndex(const Level& level);
