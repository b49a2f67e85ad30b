#include "game/ui/Style.h"

#include "game/board/Layout.h"
#include "game/board/Tables.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Node.h"

namespace {

constexpr int kMaxDotFrame = 4;

}  // namespace

const vela::Color3B* getThemeColors(int themeIndex) {
    return themeTable[themeIndex >= 0 && themeIndex < kThemeCount ? themeIndex : 0];
}

void setControlDimmed(vela::Node* base, vela::MenuItem* button, bool dimmed) {
    base->setOpacity(dimmed ? 150 : 255);
    button->setOpacity(dimmed ? 200 : 255);
    button->setEnabled(!dimmed);
}

float getScreenScale(vela::Size visibleSize) {
    return byScreenShape(visibleSize, 0.75f, 0.85f, 1.0f);
}

float getTallInset(vela::Size visibleSize) {
    return static_cast<double>(getScreenRatio(visibleSize)) >= 1.95 ? 20.0f : 0.0f;
}

int getTileZOrder(int x, int y) {
    return 2020 - 100 * y - x;
}

vela::Color3B getTileColor(const vela::Color3B* themeColors, int c) {
    return themeColors[kThemeBlock + c];
}

vela::Color3B getInverseTileColor(const vela::Color3B* themeColors, int c) {
    return themeColors[kThemeInverse + c];
}

std::string getTileFrameName(int n) {
    if (n < 1 || n > kMaxDotFrame) return "Dot0.png";
    return "Dot" + std::to_string(n) + ".png";
}
