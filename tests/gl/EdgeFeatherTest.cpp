// Solid quads off the pixel grid drawn through the GL renderer: their slanted edges come out as
// a one-pixel ramp, and the ink they leave is their true area; quads on the grid, and slivers too
// thin to ramp, stay one hard quad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "vela/gl/GLRenderer.h"
#include "vela/gl/OffscreenTarget.h"
#include "vela/render/EdgeFeather.h"

namespace vela {
namespace {

constexpr int kSize = 96;

struct Shape {
    const char* what;
    Vec2 corners[4];
    bool feathered;  // its slanted edges show partial pixels
};

float polygonArea(const Vec2 (&p)[4]) {
    float twice = 0;
    for (int i = 0; i < 4; ++i) twice += p[i].x * p[(i + 1) % 4].y - p[(i + 1) % 4].x * p[i].y;
    return std::fabs(twice) / 2;
}

TEST(EdgeFeather, SlantedEdgesRampAndKeepTheirArea) {
    std::string error;
    auto target = OffscreenTarget::create(kSize, kSize, GLContextAttrs{}, error);
    ASSERT_TRUE(target) << error;
    GLRenderer renderer;
    ASSERT_TRUE(renderer.init(error)) << error;

    // Lane-strip shape: a rectangle skewed 63.3 degrees in x and -27 in y, as the play scene has it.
    const float kx = std::tan(63.3f * 3.14159265f / 180), ky = std::tan(-27.0f * 3.14159265f / 180);
    auto skew = [&](float x, float y) { return Vec2(10 + x + y * kx, 40 + y + x * ky); };
    const Shape shapes[] = {
        {"skewed strip", {skew(0, 0), skew(14, 0), skew(14, 30), skew(0, 30)}, true},
        {"skewed strip, corners the other way round",
         {skew(0, 30), skew(14, 30), skew(14, 0), skew(0, 0)},
         true},
        {"square turned 30 degrees",
         {{48, 10}, {48 + 34.64f, 30}, {48 + 14.64f, 64.64f}, {28, 44.64f}},
         true},
        {"rectangle on the grid",
         {{10.5f, 10.25f}, {60.5f, 10.25f}, {60.5f, 50.75f}, {10.5f, 50.75f}},
         false},
        {"sliver under a pixel across", {{10, 10}, {80, 40}, {80, 40.6f}, {10, 10.6f}}, false},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        DrawList list;
        list.frameWidth = kSize;
        list.frameHeight = kSize;
        list.clearColor = {0, 0, 0, 255};
        addSolidQuad(list, shape.corners, Color4B(255, 255, 255, 255));
        ASSERT_EQ(list.quads().size(), 1u);
        EXPECT_EQ(list.quads()[0].feathered, shape.feathered);
        renderer.render(list);
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(target->readPixels(rgba));
        double ink = 0;
        int partial = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            ink += rgba[i] / 255.0;
            partial += rgba[i] > 0 && rgba[i] < 255 ? 1 : 0;
        }
        const float area = polygonArea(shape.corners);
        if (shape.feathered) {
            EXPECT_NEAR(ink, area, area * 0.01) << "the ramp adds or loses ink";
            // A one-pixel ramp holds at least one pixel centre in every column (or row) it crosses.
            float crossed = 0;
            for (int i = 0; i < 4; ++i) {
                const Vec2 d = shape.corners[(i + 1) % 4] - shape.corners[i];
                crossed += std::max(std::fabs(d.x), std::fabs(d.y));
            }
            EXPECT_GE(partial, 0.9f * crossed) << "hard steps along the edges";
        } else {
            EXPECT_EQ(partial, 0);
        }
    }
}

}  // namespace
}  // namespace vela
