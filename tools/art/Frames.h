// The game's sprite frames, drawn at f pixels per point. Everything is white or grey so that
// the sprite's tint gives it its colour. Sizes are in points.
#pragma once

#include <string>
#include <vector>

#include "tools/art/Canvas.h"
#include "tools/art/Font.h"

namespace art {

// A block is a diamond 112 points wide whose top face (56 high) lies 10 points above the
// cell centre, standing on two shaded sides 20 points deep.
constexpr float kTileWidth = 112;
constexpr float kTileHeight = 56;
constexpr float kDotLift = 10;
constexpr float kBlockDepth = 20;
constexpr int kMaxDots = 9;  // drawn as pips; larger counts as a numeral
// The most moves a block can have: every move of a recording, which a record holds 100 of.
constexpr int kMaxDotCount = 100;

struct Frame {
    std::string name;
    Canvas image;
};

Canvas drawTile(float f);
Canvas drawTileFlat(float f);
Canvas drawBorder(float f);
// n = 0 is the mark of a block with no moves left.
Canvas drawDots(float f, int n);
// A count beyond kMaxDots, as a numeral on the block's top face (too many pips to count).
Canvas drawDotCount(float f, const Font& font, int n);
// Number or padlock drawn where a block's top face is when the frame sits on the cell centre.
Canvas drawNumber(float f, const Font& font, int n);
Canvas drawLock(float f);
Canvas drawButtonBase(float f);
Canvas drawButtonBaseFull(float f);
Canvas drawButtonBaseShort(float f);
Canvas drawArrow(float f, bool right);
// The symbol of block colour 0..kShapeCount-1 (Shape<c>.png), kShapeSize points square.
constexpr int kShapeCount = 3;
constexpr float kShapeSize = 14;
Canvas drawShape(float f, int colour);

// The frames of each sheet, by sheet: "Tile", "Tile2", "UI", "UI2".
std::vector<Frame> sheetFrames(const std::string& sheet, float f, const Font& font);

}  // namespace art
