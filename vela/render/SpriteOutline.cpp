#include "vela/render/SpriteOutline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "vela/render/Texture2D.h"

namespace vela {

namespace {

// Frames smaller than this on a side are drawn whole: the few pixels saved cost more vertices
// than they spare.
constexpr float kMinSide = 16.0f;
// Below this share of the rectangle saved, the outline is not worth its extra triangles.
constexpr float kMinSaving = 0.03f;
// Corner cuts tried per corner, evenly between the two edges.
constexpr int kCornerAngles = 32;
// Slack beyond the filter's reach, for the rasteriser's snapping of vertices to its sub-pixel grid.
constexpr float kSlack = 0.05f;

struct P {
    float x, y;
};
using Polygon = std::vector<P>;

// The ink's extent in each row of texels, centres at +0.5.
struct Rows {
    int firstRow = 0;
    std::vector<int> minX, maxX;  // -1 in minX: no ink in that row
};

// A half-plane n.p >= d, n of unit length.
struct Half {
    float nx, ny, d;
};

float area(const Polygon& poly) {
    float twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const P& a = poly[i];
        const P& b = poly[(i + 1) % poly.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

bool same(const P& a, const P& b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

void push(Polygon& poly, const P& p) {
    if (poly.empty() || !same(poly.back(), p)) poly.push_back(p);
}

Polygon clip(const Polygon& poly, const Half& h) {
    Polygon out;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const P& a = poly[i];
        const P& b = poly[(i + 1) % n];
        const float da = h.nx * a.x + h.ny * a.y - h.d;
        const float db = h.nx * b.x + h.ny * b.y - h.d;
        if (da >= 0) push(out, a);
        if ((da >= 0) != (db >= 0)) {
            const float f = da / (da - db);
            push(out, {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
        }
    }
    while (out.size() > 1 && same(out.front(), out.back())) out.pop_back();
    return out;
}

// The half-plane facing n that holds every texel a bilinear sample inside it could read from
// ink: a sample reads the texels whose centres lie less than one texel away on each axis.
Half reachOf(const Rows& rows, float nx, float ny) {
    float least = INFINITY;
    for (size_t r = 0; r < rows.minX.size(); ++r) {
        if (rows.minX[r] < 0) continue;
        const float cy = static_cast<float>(rows.firstRow + static_cast<int>(r)) + 0.5f;
        const float cx = static_cast<float>(nx >= 0 ? rows.minX[r] : rows.maxX[r]) + 0.5f;
        least = std::min(least, nx * cx + ny * cy);
    }
    return {nx, ny, least - std::fabs(nx) - std::fabs(ny) - kSlack};
}

}  // namespace

SpriteOutline SpriteOutline::flipped(bool flipX, bool flipY) const {
    if (!flipX && !flipY) return *this;
    SpriteOutline out;
    out.count = count;
    // One mirror turns the order around; two keep it.
    const bool reverse = flipX != flipY;
    for (int i = 0; i < count; ++i) {
        const int from = reverse ? count - 1 - i : i;
        out.s[i] = flipX ? 1.0f - s[from] : s[from];
        out.t[i] = flipY ? 1.0f - t[from] : t[from];
    }
    return out;
}

float SpriteOutline::area() const {
    if (count == 0) return 1.0f;
    float twice = 0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        twice += s[i] * t[j] - s[j] * t[i];
    }
    return std::fabs(twice) / 2;
}

SpriteOutline findSpriteOutline(const Texture2D& texture, const Rect& rect) {
    const SpriteOutline whole;
    const int tw = texture.getPixelsWide(), th = texture.getPixelsHigh();
    const int bpp = texture.getBytesPerPixel();
    const std::vector<uint8_t>& data = texture.getData();
    if (tw <= 0 || th <= 0 || data.size() < static_cast<size_t>(tw) * th * bpp) return whole;
    const float rx = rect.getMinX(), ry = rect.getMinY(), w = rect.size.width, h = rect.size.height;
    if (!(w >= kMinSide && h >= kMinSide) || rx < 0 || ry < 0 || rx + w > tw || ry + h > th) return whole;

    // Every texel a sample inside the rectangle may read: one more on each side, since the
    // neighbouring frames of a sheet may be inked right up to the gap between them.
    const int x0 = std::max(0, static_cast<int>(std::floor(rx)) - 1);
    const int x1 = std::min(tw - 1, static_cast<int>(std::ceil(rx + w)));
    const int y0 = std::max(0, static_cast<int>(std::floor(ry)) - 1);
    const int y1 = std::min(th - 1, static_cast<int>(std::ceil(ry + h)));
    Rows rows;
    rows.firstRow = y0;
    rows.minX.assign(static_cast<size_t>(y1 - y0 + 1), -1);
    rows.maxX.assign(rows.minX.size(), -1);
    bool inked = false;
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* row = data.data() + (static_cast<size_t>(y) * tw) * bpp + (bpp - 1);
        int first = x0;
        while (first <= x1 && row[static_cast<size_t>(first) * bpp] == 0) ++first;
        int last = x1;
        while (last > first && row[static_cast<size_t>(last) * bpp] == 0) --last;
        if (first > x1) first = last = -1;
        rows.minX[static_cast<size_t>(y - y0)] = first;
        rows.maxX[static_cast<size_t>(y - y0)] = last;
        inked = inked || first >= 0;
    }
    if (!inked) return whole;

    // Texel space, y down; corners in the order bottom-left, bottom-right, top-right, top-left,
    // which is counter-clockwise once y points up.
    Polygon poly = {{rx, ry + h}, {rx + w, ry + h}, {rx + w, ry}, {rx, ry}};
    for (const P& n : {P{1, 0}, P{-1, 0}, P{0, 1}, P{0, -1}}) poly = clip(poly, reachOf(rows, n.x, n.y));
    // Each corner cut along the line, of all those tried, that takes the most away.
    for (const P& corner : {P{1, 1}, P{-1, 1}, P{-1, -1}, P{1, -1}}) {
        Polygon best = poly;
        float bestArea = area(poly);
        for (int k = 0; k < kCornerAngles; ++k) {
            const float a = (static_cast<float>(k) + 0.5f) / kCornerAngles * 1.5707963f;
            const Polygon cut = clip(poly, reachOf(rows, corner.x * std::cos(a), corner.y * std::sin(a)));
            const float cutArea = area(cut);
            if (cut.size() >= 3 && cutArea < bestArea) {
                best = cut;
                bestArea = cutArea;
            }
        }
        poly = best;
    }
    if (poly.size() < 3 || poly.size() > static_cast<size_t>(SpriteOutline::kMaxPoints)) return whole;
    if (area(poly) > (1.0f - kMinSaving) * w * h) return whole;

    SpriteOutline outline;
    outline.count = static_cast<uint8_t>(poly.size());
    for (size_t i = 0; i < poly.size(); ++i) {
        outline.s[i] = std::clamp((poly[i].x - rx) / w, 0.0f, 1.0f);
        outline.t[i] = std::clamp(1.0f - (poly[i].y - ry) / h, 0.0f, 1.0f);
    }
    return outline;
}

}  // namespace vela
