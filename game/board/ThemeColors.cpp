/*
 * Counts a theme's block colours from themeTable, tests a level's lane colours against that count,
 * and picks a substitute theme when one does not fit.
 */
#include "game/board/ThemeColors.h"

#include <algorithm>

#include "game/board/Tables.h"

namespace {

constexpr int kBlockSlot = 3;  // slot 3 + c: the block and lane colour of colour index c

}  // namespace

int getThemeBlockColorCount(int themeIndex) {
    const vela::Color3B* theme = themeTable[themeIndex >= 0 && themeIndex < kThemeCount ? themeIndex : 0];
    // Stops at the first black slot, so a colour defined after a gap is not counted.
    int count = 0;
    while (count <= kMaxBlockColor && theme[kBlockSlot + count] != vela::Color3B(0, 0, 0)) ++count;
    return count;
}

int findLaneOutsideTheme(const Level& level) {
    const int colors = getThemeBlockColorCount(level.themeIndex);
    for (int k = 0; k < level.laneCount && k < kMaxLanes; ++k) {
        if (level.laneColorIndexes[k] < 0 || level.laneColorIndexes[k] >= colors) return k;
    }
    return -1;
}

int getDrawingThemeIndex(const Level& level) {
    if (findLaneOutsideTheme(level) < 0) return level.themeIndex;
    int needed = 0;
    // Indexes start at 0, so lanes coloured 0 and 2 need 3 colours.
    for (int k = 0; k < level.laneCount && k < kMaxLanes; ++k) needed = std::max(needed, level.laneColorIndexes[k] + 1);
    for (int theme = 0; theme < kThemeCount; ++theme) {
        if (getThemeBlockColorCount(theme) >= needed) return theme;
    }
    // No theme has enough colours, so the level keeps its own.
    return level.themeIndex;
}
