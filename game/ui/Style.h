// The look and sound that the scenes and pop-ups share: the font and the sounds, the roles of a
// theme's colours, the screen scale and the tall-screen inset, the drawing depths, the dimmed
// control, and how a block is drawn.
#pragma once

#include <string>

#include "vela/math/Types.h"

namespace vela {
class MenuItem;
class Node;
}  // namespace vela

// Every text of the game is set in this font.
constexpr const char* kFontPath = "fonts/BuiltTitlingSb-Regular.ttf";

// The sounds: every button press plays the button sound first, every block move the move
// sound; the finish sound ends a level; the music loops under play and the level selection.
constexpr const char* kButtonSoundPath = "sfx/sfx-button.ogg";
constexpr const char* kMoveSoundPath = "sfx/sfx-move.ogg";
constexpr const char* kFinishSoundPath = "sfx/sfx-finish.ogg";
constexpr const char* kMusicPath = "bgm/bgm-main.ogg";

// The roles of the eleven colours of a theme (a row of themeTable); a scene keeps its theme's
// colours in `themeColors` and reads them by these slots.
constexpr int kThemeBackground = 0;  // scene background, the colour restart and quit fade through
constexpr int kThemeInterface1 = 1;  // first interface colour: button labels, top plates
constexpr int kThemeInterface2 = 2;  // second interface colour: further bases and labels
constexpr int kThemeBlock = 3;       // 3 + c: the block and lane colour of colour index c
constexpr int kThemeInverse = 6;     // 6 + c: drawn on a block of colour c, its dots
constexpr int kThemeFlatTile = 9;    // the flat tile that marks the empty cell
// Slot 10 is read by no screen.

// The contrast ratio of two colours, 1 to 21, by their relative luminance (WCAG 2).
double getContrastRatio(const vela::Color3B& a, const vela::Color3B& b);

// `text` darkened step by step (lightened, on a dark background) until it reads against
// `background` at `ratio` or better; `text` itself when it already does.
vela::Color3B getReadableColor(const vela::Color3B& text, const vela::Color3B& background,
                               double ratio = 4.5);

// The eleven colours of theme `themeIndex`, a row of themeTable. A theme outside the table,
// which only a hand-written record can hold, draws as theme 0 in play and in the editor alike.
const vela::Color3B* getThemeColors(int themeIndex);

// Drawing depths. Overlays (the dim layer, covers) and pop-ups sit above everything else in a
// scene, added in the order they stack; dots and level marks above every block, whose depths
// (getTileZOrder) stay below 2021.
constexpr int kOverlayZOrder = 999999;
constexpr int kUnderOverlayZOrder = kOverlayZOrder - 9;  // above the board and HUD, under pop-ups
constexpr int kDotsZOrder = 9999;

// A control that cannot be used (HINTS after Hint Mode, PREV in the first set) stays in sight,
// its base at opacity 150 and its button at 200, disabled; undimmed, both are opaque and the
// button enabled.
void setControlDimmed(vela::Node* base, vela::MenuItem* button, bool dimmed);

// 0.75, 0.85 or 1.0 by the screen's class (byScreenShape): the scale of the HUD, the settings
// pop-up and the level selection's plates.
float getScreenScale(vela::Size visibleSize);

// 20 on screens at least 1.95 times as tall as wide, else 0: how far the corner controls move
// inward, away from rounded corners and notches.
float getTallInset(vela::Size visibleSize);

// The drawing order of a cell, 2020 - 100 * y - x: lower rows are drawn in front of higher
// ones, and in a row the left cell in front of the right one (blocks overlap up and right).
int getTileZOrder(int x, int y);

// Theme colour 3 + c: a block and a lane of colour index c.
vela::Color3B getTileColor(const vela::Color3B* themeColors, int c);

// Theme colour 6 + c: what is drawn on a block of colour c (its dots, the tutorial marker).
vela::Color3B getInverseTileColor(const vela::Color3B* themeColors, int c);

// The dots of a block with n moves left in play: "Dot%d.png" for every n >= 1 (the sheets hold
// a frame for every count a record can give one block), "Dot0.png" (no moves left) below.
std::string getTileFrameName(int n);
