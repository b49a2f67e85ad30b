// Sprite outlines: the polygon found from a sheet's alpha keeps every texel a bilinear sample
// could read from ink, leaves out the transparent margins, and drawn through the GL renderer it
// gives the picture the whole rectangle gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vela/base/Ref.h"
#include "vela/gl/GLRenderer.h"
#include "vela/gl/OffscreenTarget.h"
#include "vela/render/SpriteOutline.h"
#include "vela/render/Texture2D.h"

namespace vela {
namespace {

constexpr int kSheetW = 128, kSheetH = 64;
// A block-like hexagon (a diamond top over two slanted sides) with soft edges, and beside it a
// frame holding a small dot; one stray inked texel sits in the one-texel gap between them.
const Rect kBlock(2, 2, 60, 40);
const Rect kDot(63, 2, 60, 40);
// Below them a frame with a small square of ink and, in the row just under it (the last row a
// sample on its bottom edge reads), one more inked texel of whatever lies beneath.
const Rect kLow(2, 44, 40, 16);

std::vector<uint8_t> makeSheet() {
    std::vector<uint8_t> rgba(kSheetW * kSheetH * 4, 0);
    auto put = [&](int x, int y, uint8_t grey, float alpha) {
        if (alpha <= 0) return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * kSheetW + x) * 4];
        p[0] = grey;
        p[1] = static_cast<uint8_t>(grey / 2);
        p[2] = 200;
        p[3] = static_cast<uint8_t>(std::lround(std::min(alpha, 1.0f) * 255));
    };
    for (int y = 0; y < kSheetH; ++y) {
        for (int x = 0; x < kSheetW; ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            // The hexagon: |dx| / 28 + |dy_top| / 12 <= 1 above its middle, straight sides below.
            const float dx = std::fabs(cx - 32.0f) / 28.0f;
            const float top = 16.0f, bottom = 28.0f;
            float inside = 0;
            if (cy < top)
                inside = 1.0f - (dx + (top - cy) / 12.0f);
            else if (cy < bottom)
                inside = 1.0f - dx;
            else
                inside = 1.0f - (dx + (cy - bottom) / 12.0f);
            if (x < 62) put(x, y, 90, inside * 8.0f);
            // The dot: an ellipse of 8 x 4 around (93, 22).
            const float ex = (cx - 93.0f) / 8.0f, ey = (cy - 22.0f) / 4.0f;
            if (x >= 63) put(x, y, 240, (1.0f - (ex * ex + ey * ey)) * 4.0f);
        }
    }
    put(62, 30, 255, 1.0f);
    for (int y = 48; y <= 52; ++y) {
        for (int x = 18; x <= 22; ++x) put(x, y, 120, 1.0f);
    }
    put(30, 60, 255, 1.0f);
    return rgba;
}

// Counter-clockwise (t up) point in polygon, on the edge counting as inside.
bool inside(const SpriteOutline& o, float s, float t) {
    // The point must lie left of each edge in turn, which needs a convex outline in
    // counter-clockwise order. From (0, 0) to (1, 0), the point (0.5, 0.25) gives cross = 0.25 and
    // passes. With no points the answer is true, so the tests rule out an empty outline first.
    for (int i = 0; i < o.count; ++i) {
        const int j = (i + 1) % o.count;
        const float cross = (o.s[j] - o.s[i]) * (t - o.t[i]) - (o.t[j] - o.t[i]) * (s - o.s[i]);
        if (cross < -1e-6f) return false;
    }
    return true;
}

// Shoelace sum in fractions of the frame: the whole rectangle taken counter-clockwise gives +1,
// clockwise -1.
float signedArea(const SpriteOutline& o) {
    float twice = 0;
    for (int i = 0; i < o.count; ++i) {
        const int j = (i + 1) % o.count;
        twice += o.s[i] * o.t[j] - o.s[j] * o.t[i];
    }
    return twice / 2;
}

class SpriteOutlineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pixels = makeSheet();
        sheet = Texture2D::createWithRGBA(pixels.data(), kSheetW, kSheetH, "sheet");
    }
    void TearDown() override { AutoreleasePool::clear(); }
    uint8_t alphaAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= kSheetW || y >= kSheetH) return 0;
        return pixels[(static_cast<size_t>(y) * kSheetW + x) * 4 + 3];
    }
    std::vector<uint8_t> pixels;
    Texture2D* sheet = nullptr;
};

TEST_F(SpriteOutlineTest, KeepsAllABilinearSampleCanReadFromInkAndTrimsTheRest) {
    struct Case {
        const char* what;
        Rect rect;
        float atMost;  // share of the rectangle the outline may keep
    } cases[] = {{"hexagon", kBlock, 0.75f}, {"dot", kDot, 0.25f}, {"ink in the row below", kLow, 0.5f}};
    for (const Case& c : cases) {
        const SpriteOutline outline = findSpriteOutline(*sheet, c.rect);
        ASSERT_FALSE(outline.empty()) << c.what;
        EXPECT_LE(outline.count, SpriteOutline::kMaxPoints) << c.what;
        EXPECT_GT(signedArea(outline), 0) << c.what << ": counter-clockwise";
        EXPECT_LT(outline.area(), c.atMost) << c.what;
        // Sample points left out read only transparent texels: those whose centres lie less
        // than one texel away on each axis.
        int outside = 0;
        for (float y = c.rect.getMinY(); y <= c.rect.getMaxY(); y += 0.25f) {
            for (float x = c.rect.getMinX(); x <= c.rect.getMaxX(); x += 0.25f) {
                const float s = (x - c.rect.getMinX()) / c.rect.size.width;
                const float t = 1.0f - (y - c.rect.getMinY()) / c.rect.size.height;
                if (inside(outline, s, t)) continue;
                ++outside;
                for (int ty = static_cast<int>(std::floor(y - 1.5f)); ty <= static_cast<int>(y + 0.5f);
                     ++ty) {
                    for (int tx = static_cast<int>(std::floor(x - 1.5f)); tx <= static_cast<int>(x + 0.5f);
                         ++tx) {
                        if (std::fabs(tx + 0.5f - x) >= 1.0f || std::fabs(ty + 0.5f - y) >= 1.0f) continue;
                        ASSERT_EQ(alphaAt(tx, ty), 0) << c.what << ": sample " << x << "," << y
                                                      << " left out but reads ink at " << tx << "," << ty;
                    }
                }
            }
        }
        EXPECT_GT(outside, 0) << c.what;
    }
}

TEST_F(SpriteOutlineTest, FramesThatWouldSaveNothingOrCannotBeReadDrawWhole) {
    const uint8_t opaque[4] = {255, 255, 255, 255};
    std::vector<uint8_t> full(40 * 40 * 4, 255);
    Texture2D* solid = Texture2D::createWithRGBA(full.data(), 40, 40, "solid");
    Texture2D* clear = Texture2D::createWithRGBA(std::vector<uint8_t>(40 * 40 * 4, 0), 40, 40, "clear");
    Texture2D* gone = Texture2D::createWithRGBA(makeSheet(), kSheetW, kSheetH, "gone");
    gone->releasePixels();
    Texture2D* tiny = Texture2D::createWithRGBA(opaque, 1, 1, "tiny");
    // The 12 x 12 rectangle holds part of the dot and clear margin around it, so its size has to
    // be what turns it away; the one at x = 100 ends at 160, past the sheet's 128 columns.
    struct Case {
        const char* what;
        const Texture2D* texture;
        Rect rect;
    } cases[] = {
        {"inked to its edges", solid, Rect(0, 0, 40, 40)},
        {"no ink at all", clear, Rect(0, 0, 40, 40)},
        {"pixels already handed to the renderer", gone, kBlock},
        {"smaller than a trim is worth", sheet, Rect(80, 14, 12, 12)},
        {"a rectangle past the texture", sheet, Rect(100, 2, 60, 40)},
        {"a one-pixel texture", tiny, Rect(0, 0, 1, 1)},
    };
    for (const Case& c : cases) EXPECT_TRUE(findSpriteOutline(*c.texture, c.rect).empty()) << c.what;
}

TEST_F(SpriteOutlineTest, MirroredOutlinesStayCounterClockwiseAndMirrored) {
    const SpriteOutline outline = findSpriteOutline(*sheet, kDot);
    ASSERT_FALSE(outline.empty());
    for (const auto& [flipX, flipY] : {std::pair{true, false}, {false, true}, {true, true}}) {
        const SpriteOutline m = outline.flipped(flipX, flipY);
        ASSERT_EQ(m.count, outline.count);
        // Mirroring one axis reverses the winding, so flipped() has to list the points the other
        // way round to keep this positive; mirroring both is a half turn and keeps it. With equal
        // areas, and each mirrored point inside m, the two convex shapes are the same.
        EXPECT_NEAR(signedArea(m), signedArea(outline), 1e-5f) << flipX << flipY;
        for (int i = 0; i < outline.count; ++i) {
            const float s = flipX ? 1.0f - outline.s[i] : outline.s[i];
            const float t = flipY ? 1.0f - outline.t[i] : outline.t[i];
            EXPECT_TRUE(inside(m, s, t)) << "point " << i << " of " << flipX << flipY;
        }
    }
}

// The same frames drawn as whole rectangles and as their outlines, turned, scaled and
// mirrored, give the same pixels (to the last bit of interpolation).
TEST_F(SpriteOutlineTest, DrawnThroughGLTheOutlineGivesTheRectanglesPicture) {
    constexpr int kW = 160, kH = 120;
    std::string error;
    auto target = OffscreenTarget::create(kW, kH, GLContextAttrs{}, error);
    ASSERT_TRUE(target) << error;
    GLRenderer renderer;
    ASSERT_TRUE(renderer.init(error)) << error;

    struct Placement {
        Rect frame;
        float x, y, scale, degrees;
        bool flipX, flipY;
    } placements[] = {
        {kBlock, 4, 4, 1.0f, 0, false, false},     {kDot, 70, 4, 1.0f, 0, false, false},
        {kBlock, 30, 60, 0.55f, 30, false, false}, {kDot, 100, 50, 0.8f, -20, true, false},
        {kBlock, 110, 80, 0.7f, 0, false, true},   {kBlock, 60, 90, 1.3f, 75, true, true},
    };
    std::vector<SpriteOutline> outlines;
    for (const Placement& p : placements) outlines.push_back(findSpriteOutline(*sheet, p.frame));

    auto drawAll = [&](bool withOutlines) {
        DrawList list;
        list.frameWidth = kW;
        list.frameHeight = kH;
        list.clearColor = {30, 60, 40, 255};
        for (size_t i = 0; i < std::size(placements); ++i) {
            const Placement& p = placements[i];
            const float r = p.degrees * 3.14159265f / 180.0f;
            const float ux = std::cos(r) * p.scale, uy = std::sin(r) * p.scale;
            const float w = p.frame.size.width, h = p.frame.size.height;
            const Vec2 local[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
            float u0 = p.frame.getMinX() / kSheetW, u1 = p.frame.getMaxX() / kSheetW;
            float v0 = p.frame.getMinY() / kSheetH, v1 = p.frame.getMaxY() / kSheetH;
            if (p.flipX) std::swap(u0, u1);
            if (p.flipY) std::swap(v0, v1);
            const float us[4] = {u0, u1, u1, u0}, vs[4] = {v1, v1, v0, v0};
            Quad q{};
            q.texture = sheet;
            for (int c = 0; c < 4; ++c) {
                q.corners[c] = {p.x + local[c].x * ux - local[c].y * uy,
                                p.y + local[c].x * uy + local[c].y * ux, us[c], vs[c],
                                Color4B{255, 230, 200, 220}};
            }
            if (withOutlines) q.outline = outlines[i].flipped(p.flipX, p.flipY);
            list.add(q);
        }
        renderer.render(list);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(target->readPixels(rgba));
        return rgba;
    };
    const std::vector<uint8_t> whole = drawAll(false);
    const std::vector<uint8_t> trimmed = drawAll(true);
    ASSERT_EQ(whole.size(), trimmed.size());
    size_t differing = 0, inked = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        ASSERT_LE(std::abs(whole[i] - trimmed[i]), 1) << "pixel " << i / 4 % kW << "," << i / 4 / kW;
        differing += whole[i] != trimmed[i];
    }
    for (size_t i = 0; i < whole.size(); i += 4) inked += whole[i] != 30 || whole[i + 1] != 60;
    EXPECT_GT(inked, 2000u);  // the frames are on the picture at all
    EXPECT_LT(differing, whole.size() / 100);
}

}  // namespace
}  // namespace vela
