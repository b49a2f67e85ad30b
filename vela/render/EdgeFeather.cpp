#include "vela/render/EdgeFeather.h"

#include <cmath>

namespace vela {

namespace {

// Half the ramp: the edge lies in the middle of one pixel of falling alpha.
constexpr float kHalfRamp = 0.5f;
// Below this much of a pixel an edge counts as lying along the grid.
constexpr float kGridSlack = 1e-3f;
// Corners sharper than about 26 degrees would push the ramp's corners too far out.
constexpr float kSharpestCorner = 0.1f;

float dot(const Vec2& a, const Vec2& b) {
    return a.x * b.x + a.y * b.y;
}
float cross(const Vec2& a, const Vec2& b) {
    return a.x * b.y - a.y * b.x;
}

Quad solidQuad(const Vec2* p, const Color4B& color) {
    Quad q{};
    q.texture = nullptr;
    for (int i = 0; i < 4; ++i) q.corners[i] = QuadVertex{p[i].x, p[i].y, 0.0f, 0.0f, color};
    return q;
}

void addPlain(DrawList& list, const Vec2 corners[4], const Color4B& color) {
    list.add(solidQuad(corners, color));
}

}  // namespace

bool isAxisAligned(const Vec2 corners[4]) {
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = corners[(i + 1) % 4] - corners[i];
        if (std::fabs(d.x) > kGridSlack && std::fabs(d.y) > kGridSlack) return false;
    }
    return true;
}

void addSolidQuad(DrawList& list, const Vec2 corners[4], const Color4B& color) {
    if (isAxisAligned(corners)) {
        addPlain(list, corners, color);
        return;
    }
    // Outward normals of the four edges, whichever way round the corners run.
    float area = 0.0f;
    for (int i = 0; i < 4; ++i) area += cross(corners[i], corners[(i + 1) % 4]);
    Vec2 normal[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = corners[(i + 1) % 4] - corners[i];
        const float length = d.length();
        if (length < kGridSlack || std::fabs(area) < kGridSlack) {
            addPlain(list, corners, color);
            return;
        }
        normal[i] = area > 0 ? Vec2(d.y, -d.x) / length : Vec2(-d.y, d.x) / length;
    }
    // Each corner moves along the bisector of its two edges, so both edges shift by half a pixel.
    Vec2 inner[4];
    Vec2 outer[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2& a = normal[(i + 3) % 4];
        const Vec2& b = normal[i];
        const float bend = 1.0f + dot(a, b);
        if (bend < kSharpestCorner) {
            addPlain(list, corners, color);
            return;
        }
        const Vec2 shift = (a + b) * (kHalfRamp / bend);
        inner[i] = corners[i] - shift;
        outer[i] = corners[i] + shift;
    }
    // A quad less than a pixel across has no inside left: it stays as it is.
    for (int i = 0; i < 4; ++i) {
        const Vec2 was = corners[(i + 1) % 4] - corners[i];
        const Vec2 now = inner[(i + 1) % 4] - inner[i];
        if (dot(was, now) <= 0.0f) {
            addPlain(list, corners, color);
            return;
        }
    }
    // Drawn as its outer quad, the renderer fading each edge over the pixel around it.
    Quad q = solidQuad(outer, color);
    q.feathered = true;
    list.add(q);
}

}  // namespace vela
