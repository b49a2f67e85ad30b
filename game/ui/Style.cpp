/*
 * Works out the colours, scales, depths and frame names that screens draw with; setControlDimmed()
 * is the one function here that changes a node. getReadableColor() repeats a small step until
 * getContrastRatio(), which rests on luminance(), is high enough. The tile colours are read from a
 * theme row that the caller passes in.
 */
#include "game/ui/Style.h"

#include <algorithm>
#include <cmath>

#include "game/board/Layout.h"
#include "game/board/Tables.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Node.h"

namespace {

double luminance(const vela::Color3B& c) {
    auto channel = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

}  // namespace

// The 0.05 keeps black from dividing by zero: white against black is 1.05 / 0.05 = 21, in either
// order.
double getContrastRatio(const vela::Color3B& a, const vela::Color3B& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

vela::Color3B getReadableColor(const vela::Color3B& text, const vela::Color3B& background, double ratio) {
    // Towards black on a light background, towards white on a dark one, keeping the hue.
    const bool darken = luminance(background) > 0.18;
    vela::Color3B c = text;
    // The limit of 64 steps ends the loop for a ratio out of reach; the result then falls short of
    // it.
    for (int step = 0; step < 64 && getContrastRatio(c, background) < ratio; ++step) {
        auto move = [darken](uint8_t v) {
            // Darkening takes 200 to 180; lightening takes 100 to 116, a tenth of the way to 255
            // plus 0.5 for rounding.
            return static_cast<uint8_t>(darken ? v * 0.9 : v + (255 - v) * 0.1 + 0.5);
        };
        c = vela::Color3B(move(c.r), move(c.g), move(c.b));
    }
    return c;
}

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
    // Rows are 100 apart, so y decides while x stays below 100: (2, 3) gives 1718, (0, 4) gives
    // 1620.
    return 2020 - 100 * y - x;
}

vela::Color3B getTileColor(const vela::Color3B* themeColors, int c) {
    return themeColors[kThemeBlock + c];
}

vela::Color3B getInverseTileColor(const vela::Color3B* themeColors, int c) {
    return themeColors[kThemeInverse + c];
}

std::string getTileFrameName(int n) {
    if (n < 1) return "Dot0.png";
    return "Dot" + std::to_string(n) + ".png";
}
