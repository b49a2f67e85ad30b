// Where a frame differs from the one drawn before it, so that a renderer whose buffer still holds
// that frame redraws only there.
//
// The damage is found from the draw lists themselves: a quad present in both lists, equal in
// every field and in the same order relative to the other such quads, leaves its pixels as they
// were; every other quad (new, gone, changed, or moved in the order) damages the pixels of its
// bounds in the old list and in the new. A pixel outside the damage is therefore covered by the
// same quads in the same order in both frames, so it keeps its colour, whatever node or property
// made the change: a move, a scale, a rotation, a colour, an opacity, a frame, a text, a
// visibility, an order, children added or removed.
#pragma once

#include <cstdint>
#include <vector>

namespace vela {

class DrawList;
struct Quad;

// Frame pixels, origin bottom-left, [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
};

struct Damage {
    // A handful of boxes is enough: a slide, a pulse and a label at once.
    static constexpr int kMaxBoxes = 4;

    // The whole frame (a scene change, a transition, a resize, a buffer that is not kept, or the
    // first frame); otherwise `boxes`, none when nothing changed.
    bool whole = true;
    std::vector<PixelBox> boxes;

    void setWhole() {
        whole = true;
        boxes.clear();
    }
    void setNone() {
        whole = false;
        boxes.clear();
    }
    // Adds a box, clipped to the frame, merging it with a box it mostly overlaps; over
    // kMaxBoxes the two that waste least together become one.
    void add(PixelBox box, int frameWidth, int frameHeight);
    // Pixels the damage covers (boxes may overlap; each overlap counts once per box).
    int64_t pixels(int frameWidth, int frameHeight) const;
};

// Compares each draw list with the one before it. Reuses its storage: no allocation per frame
// once lists of the size seen have passed.
class DamageFinder {
  public:
    void find(const DrawList& before, const DrawList& after, Damage& out);

  private:
    void hashAll(const DrawList& list, std::vector<uint64_t>& hashes);

    std::vector<uint64_t> _beforeHashes, _afterHashes;
    std::vector<int32_t> _table;     // open addressing over _beforeHashes: index + 1, 0 free
    std::vector<int32_t> _nextSame;  // the next before-quad of the same hash
    std::vector<uint8_t> _used;      // per before-quad: matched
    std::vector<int32_t> _match;     // per after-quad: its before-quad, -1 none
    std::vector<int32_t> _tails, _tailAt, _previous;  // the longest run kept in order
    std::vector<uint8_t> _inOrder;                    // per after-quad: matched and in that run
};

}  // namespace vela
