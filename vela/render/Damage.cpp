#include "vela/render/Damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vela/render/DrawList.h"
#include "vela/render/Texture2D.h"

namespace vela {

namespace {

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// What merging two boxes draws that neither needed.
int64_t waste(const PixelBox& a, const PixelBox& b) {
    return unite(a, b).area() - a.area() - b.area();
}

// Every pixel whose centre the quad can cover: the bounds of what the renderer draws of it, its
// outline's polygon where it has one (mapped as the renderer maps it), with a pixel to spare for
// rounding.
PixelBox pixelsOf(const Quad& quad) {
    float minX = quad.corners[0].x, minY = quad.corners[0].y, maxX = minX, maxY = minY;
    auto take = [&](float x, float y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    };
    if (quad.outline.empty()) {
        for (const QuadVertex& c : quad.corners) take(c.x, c.y);
    } else {
        const QuadVertex& o = quad.corners[0];
        const QuadVertex& right = quad.corners[1];
        const QuadVertex& up = quad.corners[3];
        minX = maxX = o.x + quad.outline.s[0] * (right.x - o.x) + quad.outline.t[0] * (up.x - o.x);
        minY = maxY = o.y + quad.outline.s[0] * (right.y - o.y) + quad.outline.t[0] * (up.y - o.y);
        for (int i = 0; i < quad.outline.count; ++i) {
            const float s = quad.outline.s[i], t = quad.outline.t[i];
            take(o.x + s * (right.x - o.x) + t * (up.x - o.x), o.y + s * (right.y - o.y) + t * (up.y - o.y));
        }
    }
    // Far beyond any frame, and NaN, end up as an empty or clipped box.
    auto low = [](float v) { return v > -1e9f ? static_cast<int>(std::max(-1e9f, std::floor(v))) - 1 : -1000000000; };
    auto high = [](float v) { return v < 1e9f ? static_cast<int>(std::min(1e9f, std::ceil(v))) + 1 : 1000000000; };
    return {low(minX), low(minY), high(maxX), high(maxY)};
}

// A quad that changes no pixel: premultiplied blending of nothing.
bool leavesNoTrace(const Quad& quad) {
    return quad.corners[0].color.a == 0 && quad.corners[1].color.a == 0 && quad.corners[2].color.a == 0 &&
           quad.corners[3].color.a == 0;
}

uint32_t textureKey(const Quad& quad) {
    return quad.texture ? quad.texture->getId() : 0;  // ids are never reused, addresses may be
}

uint32_t bitsOf(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 29);
}

uint64_t hashOf(const Quad& quad) {
    uint64_t h = mix(textureKey(quad), quad.feathered ? 1 : 2);
    for (const QuadVertex& c : quad.corners) {
        h = mix(h, (uint64_t(bitsOf(c.x)) << 32) | bitsOf(c.y));
        h = mix(h, (uint64_t(bitsOf(c.u)) << 32) | bitsOf(c.v));
        h = mix(h, (uint64_t(c.color.r) << 24) | (uint64_t(c.color.g) << 16) | (uint64_t(c.color.b) << 8) |
                       c.color.a);
    }
    h = mix(h, quad.outline.count);
    for (int i = 0; i < quad.outline.count; ++i)
        h = mix(h, (uint64_t(bitsOf(quad.outline.s[i])) << 32) | bitsOf(quad.outline.t[i]));
    return h;
}

// Field by field, so that padding never counts; floats by their bits, so that a NaN equals itself.
bool same(const Quad& a, const Quad& b) {
    if (textureKey(a) != textureKey(b) || a.feathered != b.feathered || a.outline.count != b.outline.count)
        return false;
    for (int i = 0; i < 4; ++i) {
        const QuadVertex &p = a.corners[i], &q = b.corners[i];
        if (bitsOf(p.x) != bitsOf(q.x) || bitsOf(p.y) != bitsOf(q.y) || bitsOf(p.u) != bitsOf(q.u) ||
            bitsOf(p.v) != bitsOf(q.v) || p.color != q.color)
            return false;
    }
    for (int i = 0; i < a.outline.count; ++i) {
        if (bitsOf(a.outline.s[i]) != bitsOf(b.outline.s[i]) || bitsOf(a.outline.t[i]) != bitsOf(b.outline.t[i]))
            return false;
    }
    return true;
}

}  // namespace

void Damage::add(PixelBox box, int frameWidth, int frameHeight) {
    box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, frameWidth), std::min(box.y1, frameHeight)};
    if (whole || box.empty()) return;
    // Into a box it mostly overlaps (or touches): a quarter more area than the two is little to pay
    // for one pass fewer.
    for (size_t i = 0; i < boxes.size();) {
        const PixelBox joined = unite(boxes[i], box);
        if (joined.area() * 4 <= (boxes[i].area() + box.area()) * 5) {
            box = joined;
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
            continue;
        }
        ++i;
    }
    boxes.push_back(box);
    while (boxes.size() > static_cast<size_t>(kMaxBoxes)) {
        size_t bestA = 0, bestB = 1;
        int64_t best = waste(boxes[0], boxes[1]);
        for (size_t a = 0; a < boxes.size(); ++a) {
            for (size_t b = a + 1; b < boxes.size(); ++b) {
                const int64_t w = waste(boxes[a], boxes[b]);
                if (w < best) {
                    best = w;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        boxes[bestA] = unite(boxes[bestA], boxes[bestB]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
}

int64_t Damage::pixels(int frameWidth, int frameHeight) const {
    if (whole) return int64_t(std::max(frameWidth, 0)) * std::max(frameHeight, 0);
    int64_t total = 0;
    for (const PixelBox& b : boxes) total += b.area();
    return total;
}

void DamageFinder::hashAll(const DrawList& list, std::vector<uint64_t>& hashes) {
    hashes.clear();
    for (const Quad& q : list.quads()) hashes.push_back(hashOf(q));
}

void DamageFinder::find(const DrawList& before, const DrawList& after, Damage& out) {
    if (before.frameWidth != after.frameWidth || before.frameHeight != after.frameHeight ||
        before.clearColor != after.clearColor) {
        out.setWhole();
        return;
    }
    out.setNone();
    const std::vector<Quad>& old = before.quads();
    const std::vector<Quad>& now = after.quads();
    hashAll(before, _beforeHashes);
    hashAll(after, _afterHashes);

    // The old quads by hash; equal ones chained in list order.
    size_t slots = 16;
    while (slots < old.size() * 2) slots *= 2;
    _table.assign(slots, 0);
    _nextSame.assign(old.size(), -1);
    _used.assign(old.size(), 0);
    const size_t mask = slots - 1;
    for (size_t i = old.size(); i-- > 0;) {
        if (leavesNoTrace(old[i])) continue;
        size_t s = _beforeHashes[i] & mask;
        while (_table[s] != 0) {
            const auto j = static_cast<size_t>(_table[s] - 1);
            if (_beforeHashes[j] == _beforeHashes[i] && same(old[j], old[i])) break;
            s = (s + 1) & mask;
        }
        // Put in front of its equals, so that the chain runs in list order.
        if (_table[s] != 0) _nextSame[i] = _table[s] - 1;
        _table[s] = static_cast<int32_t>(i + 1);
    }

    // Each new quad takes the first old one equal to it that no other has taken.
    _match.assign(now.size(), -1);
    for (size_t i = 0; i < now.size(); ++i) {
        if (leavesNoTrace(now[i])) continue;
        for (size_t s = _afterHashes[i] & mask; _table[s] != 0; s = (s + 1) & mask) {
            const auto j = static_cast<size_t>(_table[s] - 1);
            if (_beforeHashes[j] != _afterHashes[i] || !same(old[j], now[i])) continue;
            for (int32_t k = static_cast<int32_t>(j); k >= 0; k = _nextSame[static_cast<size_t>(k)]) {
                if (_used[static_cast<size_t>(k)]) continue;
                _used[static_cast<size_t>(k)] = 1;
                _match[i] = k;
                break;
            }
            break;
        }
    }

    // The matched quads that keep their order: the longest run of them whose old places rise along
    // the new list (patience sorting). The others are drawn in another order now.
    _tails.clear();
    _tailAt.clear();
    _previous.assign(now.size(), -1);
    for (size_t i = 0; i < now.size(); ++i) {
        const int32_t value = _match[i];
        if (value < 0) continue;
        const auto at = static_cast<size_t>(std::lower_bound(_tails.begin(), _tails.end(), value) - _tails.begin());
        if (at > 0) _previous[i] = _tailAt[at - 1];
        if (at == _tails.size()) {
            _tails.push_back(value);
            _tailAt.push_back(static_cast<int32_t>(i));
        } else {
            _tails[at] = value;
            _tailAt[at] = static_cast<int32_t>(i);
        }
    }
    _inOrder.assign(now.size(), 0);
    for (int32_t i = _tailAt.empty() ? -1 : _tailAt.back(); i >= 0; i = _previous[static_cast<size_t>(i)])
        _inOrder[static_cast<size_t>(i)] = 1;

    const int w = after.frameWidth, h = after.frameHeight;
    for (size_t i = 0; i < now.size(); ++i) {
        if (leavesNoTrace(now[i]) || _inOrder[i]) continue;
        out.add(pixelsOf(now[i]), w, h);  // new, changed, or the same drawn in another order
    }
    for (size_t j = 0; j < old.size(); ++j) {
        if (!leavesNoTrace(old[j]) && !_used[j]) out.add(pixelsOf(old[j]), w, h);
    }
}

}  // namespace vela
