// The damage between two draw lists: what changed, moved, went, came or changed places damages
// its old and new pixels; what stayed as it was, or leaves no trace, damages nothing.
#include "vela/render/Damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vela/render/DrawList.h"
#include "vela/render/EdgeFeather.h"

namespace {

using vela::Color4B;
using vela::Damage;
using vela::DrawList;
using vela::PixelBox;

// Unequal on purpose: the resize case swaps them, which changes the frame's shape but keeps its
// area of 60000 pixels.
constexpr int kW = 200, kH = 300;

struct Rect {
    float x0, y0, x1, y1;
    Color4B color;
};

// Adds one quad per rect in the order given, so the order of `rects` is the draw order that the
// reordering case depends on.
DrawList listOf(const std::vector<Rect>& rects, Color4B clear = Color4B(0, 0, 0, 255), int w = kW, int h = kH) {
    DrawList list;
    list.frameWidth = w;
    list.frameHeight = h;
    list.clearColor = clear;
    for (const Rect& r : rects) {
        const vela::Vec2 corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
        vela::addSolidQuad(list, corners, r.color);
    }
    return list;
}

// Tests pixel by pixel, so several boxes may cover `want` between them. Boxes are half-open: x1
// and y1 lie just outside. Whole-frame damage covers everything, and an empty `want` is covered by
// anything.
bool covers(const Damage& d, const PixelBox& want) {
    if (d.whole) return true;
    for (int y = want.y0; y < want.y1; ++y) {
        for (int x = want.x0; x < want.x1; ++x) {
            bool in = false;
            for (const PixelBox& b : d.boxes) in = in || (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1);
            if (!in) return false;
        }
    }
    return true;
}

// kGlass has full green but zero alpha, so even a quad of it over the whole frame must cause no
// damage.
const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGlass(0, 255, 0, 0);

TEST(Damage, FollowsWhatChangedBetweenTwoLists) {
    const Rect a{10, 10, 30, 30, kRed}, b{100, 200, 120, 220, kBlue}, c{20, 20, 50, 50, kBlue};
    struct Case {
        const char* what;
        DrawList before, after;
        bool whole;
        std::vector<PixelBox> mustCover;  // and little more: a pixel to spare around each quad
        // Upper limit on the damaged area, without which a finder that always damaged the whole
        // frame would pass every mustCover check.
        int64_t atMost;
    };
    // The move spans x from 10 to 32.5, which touches pixels 10 to 32: 23 columns, 25 with the
    // spare ones, by 20 + 2 rows. In the reordering only the overlap of a and c can look
    // different, but the limit leaves room for all of c, 30 + 2 pixels a side.
    const Case cases[] = {
        {"nothing", listOf({a, b}), listOf({a, b}), false, {}, 0},
        {"a move", listOf({a, b}), listOf({{12.5f, 10, 32.5f, 30, kRed}, b}), false, {{10, 10, 33, 30}}, 25 * 22},
        {"a colour", listOf({a, b}), listOf({a, {100, 200, 120, 220, kRed}}), false, {{100, 200, 120, 220}}, 22 * 22},
        {"one gone", listOf({a, b}), listOf({b}), false, {{10, 10, 30, 30}}, 22 * 22},
        {"one come", listOf({b}), listOf({b, a}), false, {{10, 10, 30, 30}}, 22 * 22},
        {"two in another order", listOf({a, c, b}), listOf({c, a, b}), false, {{20, 20, 30, 30}}, 32 * 32},
        {"a change far from another", listOf({a, b}), listOf({{10, 10, 30, 30, kBlue}, {100, 200, 120, 220, kRed}}),
         false, {{10, 10, 30, 30}, {100, 200, 120, 220}}, 2 * 22 * 22},
        {"nothing drawn that shows", listOf({a}), listOf({a, {0, 0, 200, 300, kGlass}}), false, {}, 0},
        {"off the frame", listOf({a}), listOf({a, {-50, -50, -10, -10, kRed}}), false, {}, 0},
        {"the same twice over", listOf({a, a}), listOf({a}), false, {{10, 10, 30, 30}}, 22 * 22},
        {"a new clear colour", listOf({a}), listOf({a}, kBlue), true, {}, kW * kH},
        {"a resize", listOf({a}), listOf({a}, Color4B(0, 0, 0, 255), kH, kW), true, {}, kW * kH},
    };
    // Shared by all the cases, so anything it kept from one pair of lists would show up in the
    // next.
    vela::DamageFinder finder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Damage damage;
        finder.find(c.before, c.after, damage);
        EXPECT_EQ(damage.whole, c.whole);
        for (const PixelBox& box : c.mustCover) EXPECT_TRUE(covers(damage, box));
        EXPECT_LE(damage.pixels(c.after.frameWidth, c.after.frameHeight), c.atMost);
    }
}

TEST(Damage, ManyScatteredChangesStayAFewBoxesThatCoverThemAll) {
    std::vector<Rect> before, after;
    for (int i = 0; i < 12; ++i) {
        // The remainders keep each 8-pixel square inside the 200 by 300 frame: i = 4 gives x = 212
        // % 180 = 32 and y = 388 % 280 = 108.
        const float x = static_cast<float>((i * 53) % 180), y = static_cast<float>((i * 97) % 280);
        before.push_back({x, y, x + 8, y + 8, kRed});
        after.push_back({x, y, x + 8, y + 8, kBlue});
    }
    vela::DamageFinder finder;
    Damage damage;
    finder.find(listOf(before), listOf(after), damage);
    // Must come first, since covers() accepts whole-frame damage without looking at the boxes.
    ASSERT_FALSE(damage.whole);
    EXPECT_LE(damage.boxes.size(), static_cast<size_t>(Damage::kMaxBoxes));
    for (const Rect& r : before)
        EXPECT_TRUE(covers(damage, {static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.x1),
                                    static_cast<int>(r.y1)}));
}

}  // namespace
