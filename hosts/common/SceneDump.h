// The running scene as JSON lines, one object per node, depth-first in draw order with the
// scene first. Fields (stable; tests and tools read them):
//   name     the node's name, "" when it has none
//   kind     its class ("Sprite", "Label", "MenuItemSprite", "GameScene", ...)
//   depth    0 for the scene, 1 for its children, ...
//   x, y     where the node's anchor point lies on the screen, frame pixels, origin top-left
//   rect     [left, top, width, height] of its bounding box, frame pixels
//   visible  true only when it and all its ancestors are visible
//   opacity  the opacity it is drawn with, 0-255
//   color    [r, g, b]
//   frame    sprite frame name, or null
//   text     label text, or null
//   z        local z-order
#pragma once

#include <ostream>
#include <string>

#include "vela/math/Affine.h"
#include "vela/math/Types.h"

namespace vela {
class Node;
}

namespace lanes::host {

// Maps design points (origin bottom-left) to frame pixels (origin top-left).
struct ScreenMapping {
    vela::Affine designToFrame;  // to frame pixels, origin bottom-left
    float frameHeight = 0.0f;

    vela::Vec2 toScreen(const vela::Vec2& design) const;
    vela::Rect toScreen(const vela::Rect& design) const;  // origin is the top-left corner
};

void dumpScene(const vela::Node& scene, const ScreenMapping& mapping, std::ostream& out);
// The same as text (for the browser host, which keeps C++ streams out of its build).
std::string dumpSceneText(const vela::Node& scene, const ScreenMapping& mapping);
std::string dumpLine(const vela::Node& node, int depth, const ScreenMapping& mapping);

// The first node called `name` that is visible (with all its ancestors), depth-first in draw
// order from `root`; null when there is none.
const vela::Node* findVisibleNode(const vela::Node& root, const std::string& name);

// JSON string literal with escapes.
std::string jsonString(const std::string& text);
// A number as the dump writes it: at most two decimals, no trailing zeros.
std::string jsonNumber(float value);

}  // namespace lanes::host
