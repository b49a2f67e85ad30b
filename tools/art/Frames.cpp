#include "tools/art/Frames.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {

namespace {

constexpr float kFaceInset = 2;  // leaves a hairline of floor between neighbouring blocks
constexpr float kFaceA = kTileWidth / 2 - kFaceInset;
constexpr float kFaceB = kFaceA / 2;
// Centred on the cell: 10 lift + 27 half face + 1 above, 27 - 10 + 20 depth + 1 below.
constexpr float kBlockFrameH = 76;
constexpr float kMarkW = 42, kMarkH = 56;  // six to a row fill a 1024 x 512 sheet at 4x

std::vector<P> diamond(P c, float a, float b) {
    return {{c.x, c.y - b}, {c.x + a, c.y}, {c.x, c.y + b}, {c.x - a, c.y}};
}

// Vertical gradient between two greys over [y0, y1].
std::function<Rgba(P)> shade(float top, float bottom, float y0, float y1) {
    return [=](P p) {
        const float t = std::clamp((p.y - y0) / (y1 - y0), 0.f, 1.f);
        return grey(top + (bottom - top) * t);
    };
}

}  // namespace

Canvas drawTile(float f) {
    Canvas c(kTileWidth, kBlockFrameH, f);
    const P face{kTileWidth / 2, kBlockFrameH / 2 - kDotLift};
    const float left = face.x - kFaceA, right = face.x + kFaceA;
    const float bottom = face.y + kFaceB;
    const float r = 2.5f;
    const Shape topFace = roundPolygon(diamond(face, kFaceA, kFaceB), r);
    // The body below the face's middle is one convex piece; its sides stand under the
    // face's rounded tips, not under its sharp corners.
    const float tip = r / std::sin(std::atan(kFaceB / kFaceA)) - r;
    const float sideL = left + tip, sideR = right - tip;
    const float drop = kBlockDepth + tip * kFaceB / kFaceA;
    const Shape body = roundPolygon({{sideL, face.y},
                                     {sideR, face.y},
                                     {sideR, face.y + drop},
                                     {face.x, bottom + kBlockDepth},
                                     {sideL, face.y + drop}},
                                    r);
    // The whole silhouette first, then the lighter parts over it, so that shared edges
    // never let the background through.
    const Shape outline = unite(topFace, body);
    c.fill(outline, shade(0.80f, 0.70f, face.y, bottom + kBlockDepth));
    const std::vector<P> rightSide = {{face.x, bottom},
                                      {right + 1, face.y - 0.5f},
                                      {right + 1, face.y + drop},
                                      {face.x, bottom + kBlockDepth + 1}};
    c.fill(intersect(polygon(rightSide), body), shade(0.62f, 0.54f, face.y, bottom + kBlockDepth));
    c.fill(topFace, grey(1.0f));
    // A faint inner bevel makes the top face read as a raised, slightly domed surface.
    c.fill(roundPolygon(diamond({face.x, face.y + 1.2f}, kFaceA - 7, kFaceB - 3.5f), 3),
           shade(0.95f, 0.985f, face.y - kFaceB, face.y + kFaceB));
    return c;
}

Canvas drawTileFlat(float f) {
    Canvas c(kTileWidth, kBlockFrameH, f);
    // Lies on the floor, where the bottom of a block standing in the cell would be.
    const P centre{kTileWidth / 2, kBlockFrameH / 2 + kDotLift};
    c.fill(roundPolygon(diamond(centre, kFaceA, kFaceB), 3), grey(1.0f));
    c.fill(stroke(roundPolygon(diamond(centre, kFaceA - 6, kFaceB - 3), 2.5f), 1.6f), grey(0.86f));
    return c;
}

Canvas drawBorder(float f) {
    const float w = kTileWidth + 6, h = kTileHeight + 6;
    Canvas c(w, h, f);
    c.fill(stroke(roundPolygon(diamond({w / 2, h / 2}, kTileWidth / 2, kTileHeight / 2), 4), 5), grey(1));
    return c;
}

Canvas drawDots(float f, int n) {
    const float w = 76, h = 38;
    Canvas c(w, h, f);
    const P centre{w / 2, h / 2};
    if (n <= 0) {
        c.fill(stroke(roundPolygon(diamond(centre, kFaceA * 0.42f, kFaceB * 0.42f), 2), 2.4f), grey(1));
        return c;
    }
    // Pips on a 3 x 3 grid laid along the top face's axes, as on a die seen from above.
    static const int kPips[kMaxDots][kMaxDots][2] = {
        {{0, 0}},
        {{-1, -1}, {1, 1}},
        {{-1, -1}, {0, 0}, {1, 1}},
        {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}},
        {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {0, 0}},
        {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, 0}, {1, 0}},
        {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, 0}, {1, 0}, {0, 0}},
        {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}},
        {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {0, 0}},
    };
    const int count = std::min(n, kMaxDots);
    const float rx = count <= 4 ? 8.5f : 7.0f;
    for (int i = 0; i < count; ++i) {
        const float u = static_cast<float>(kPips[count - 1][i][0]);
        const float v = static_cast<float>(kPips[count - 1][i][1]);
        const P p{centre.x + (u + v) * kFaceA / 4, centre.y + (v - u) * kFaceB / 4};
        c.fill(ellipse(p, rx, rx / 2), grey(1));
    }
    return c;
}

Canvas drawDotCount(float f, const Font& font, int n) {
    // As narrow as its digits allow (a hundred of these share a sheet), centred where the pips
    // are: on the top face when the frame sits on it.
    const std::string text = std::to_string(n);
    const float w = 10 + 9 * static_cast<float>(text.size()), h = 20;
    Canvas c(w, h, f);
    if (!font.drawCentred(c, text, {w / 2, h / 2}, 13, grey(1)))
        throw std::runtime_error("the font lacks the digits of " + text);
    return c;
}

Canvas drawNumber(float f, const Font& font, int n) {
    Canvas c(kMarkW, kMarkH, f);
    if (!font.drawCentred(c, std::to_string(n), {kMarkW / 2, kMarkH / 2 - kDotLift}, 23, grey(1)))
        throw std::runtime_error("the font lacks the digits of " + std::to_string(n));
    return c;
}

Canvas drawLock(float f) {
    Canvas c(kMarkW, kMarkH, f);
    const float cx = kMarkW / 2, cy = kMarkH / 2 - kDotLift;
    const float bodyTop = cy - 2;
    Shape shackle = intersect(stroke(roundRect(cx - 7, cy - 14, cx + 7, cy + 4, 7), 3.6f),
                              roundRect(cx - 20, cy - 20, cx + 20, bodyTop + 0.5f, 0));
    Shape keyhole = unite(circle({cx, bodyTop + 6}, 2.6f), polygon({{cx - 1.1f, bodyTop + 6},
                                                                    {cx + 1.1f, bodyTop + 6},
                                                                    {cx + 1.9f, bodyTop + 11.5f},
                                                                    {cx - 1.9f, bodyTop + 11.5f}}));
    Shape body = subtract(roundRect(cx - 11.5f, bodyTop, cx + 11.5f, bodyTop + 16, 3.5f), keyhole);
    c.fill(shackle, grey(1));
    c.fill(body, grey(1));
    return c;
}

namespace {

// A plate with slanted ends, the slant leaning like the board's diamonds.
Canvas drawPlate(float f, float w, float h, float slantTop, float slantBottom) {
    Canvas c(w, h, f);
    // slantTop moves the top-left corner right, slantBottom the bottom-right corner left.
    const std::vector<P> pts = {{slantTop, 0.5f}, {w, 0.5f}, {w - slantBottom, h - 0.5f}, {0, h - 0.5f}};
    c.fill(roundPolygon(pts, 4), grey(1));
    return c;
}

}  // namespace

Canvas drawButtonBase(float f) {
    return drawPlate(f, 110, 32, 12, 0);
}
Canvas drawButtonBaseFull(float f) {
    return drawPlate(f, 120, 34, 12, 12);
}
Canvas drawButtonBaseShort(float f) {
    return drawPlate(f, 72, 30, 10, 10);
}

Canvas drawArrow(float f, bool right) {
    const float s = 26;
    Canvas c(s, s, f);
    std::vector<P> tri = {{4, 13}, {21, 3.5f}, {21, 22.5f}};
    if (right)
        for (P& p : tri) p.x = s - p.x;
    c.fill(roundPolygon(tri, 2.5f), grey(1));
    return c;
}

std::vector<Frame> sheetFrames(const std::string& sheet, float f, const Font& font) {
    std::vector<Frame> out;
    if (sheet == "Tile") {
        out.push_back({"Tile.png", drawTile(f)});
        out.push_back({"TileFlat.png", drawTileFlat(f)});
        out.push_back({"Border.png", drawBorder(f)});
        for (int n = 0; n <= kMaxDots; ++n)
            out.push_back({"Dot" + std::to_string(n) + ".png", drawDots(f, n)});
        for (int c = 0; c < kShapeCount; ++c)
            out.push_back({"Shape" + std::to_string(c) + ".png", drawShape(f, c)});
    } else if (sheet == "Tile2") {
        for (int n = 1; n <= 10; ++n)
            out.push_back({"Num" + std::to_string(n) + ".png", drawNumber(f, font, n)});
        out.push_back({"Lock.png", drawLock(f)});
    } else if (sheet == "UI") {
        out.push_back({"ButtonBase.png", drawButtonBase(f)});
        out.push_back({"ButtonBaseFull.png", drawButtonBaseFull(f)});
        out.push_back({"ButtonBaseShort.png", drawButtonBaseShort(f)});
    } else if (sheet == "UI2") {
        out.push_back({"ButtonArrowLeft.png", drawArrow(f, false)});
        out.push_back({"ButtonArrowRight.png", drawArrow(f, true)});
        // Only an editor recording gives a block more than nine moves: these stay off the tile
        // atlas, which every play frame draws from.
        for (int n = kMaxDots + 1; n <= kMaxDotCount; ++n)
            out.push_back({"Dot" + std::to_string(n) + ".png", drawDotCount(f, font, n)});
    } else {
        throw std::invalid_argument("unknown sheet " + sheet);
    }
    return out;
}

}  // namespace art
