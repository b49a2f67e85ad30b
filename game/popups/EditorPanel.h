// What the editor's two pop-ups share: the current level's theme colours, a panel of them in the
// middle of the screen, and text buttons in the editor's font.
#pragma once

#include <string>

#include "vela/2d/Menu.h"
#include "vela/math/Types.h"

namespace vela {
class Node;
}

struct EditorPanelColors {
    vela::Color3B panel;
    vela::Color3B text;
};

// The editor's own palette on a theme: the theme's background, and its first interface colour
// darkened where needed so that every text reads at 4.5 : 1 or better against it.
EditorPanelColors editorColors(const vela::Color3B* theme);

// editorColors of the current level's theme.
EditorPanelColors currentEditorPanelColors();

// A `width` x `height` rectangle of `color` centred on the visible screen, named "panel", behind
// the pop-up's other children.
void addEditorPanel(vela::Node* popUp, const vela::Color3B& color, float width, float height);

// A text button at 16 points with 10 points of touch padding around it, at (x, y).
vela::MenuItemLabel* createEditorTextButton(const std::string& text, const vela::Color3B& color,
                                            const vela::MenuCallback& callback, float x, float y);
