/*
 * Arranges frames on one texture and describes the result as a property list. Packing tries
 * texture sizes from the smallest area up, laying the frames out afresh for each, and copies
 * pixels only once a layout fits. The placements it returns are what the property list is written
 * from, so the two outputs agree on every rectangle.
 */
#include "tools/art/Sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace art {

namespace {

// Linear filtering reads a texel beyond a frame's edge; two transparent ones keep
// neighbours from bleeding in, also at half size.
constexpr int kGutter = 2;

// Fills shelves from left to right and top to bottom, in the order given. On failure out holds a
// partial layout, which the next attempt clears.
bool tryPack(const std::vector<const Frame*>& order, int w, int h, std::vector<Placement>& out) {
    out.clear();
    int x = kGutter, y = kGutter, shelf = 0;
    for (const Frame* f : order) {
        const int fw = f->image.width(), fh = f->image.height();
        // The shelf is full, so the next starts below its tallest frame. In a 128 x 128 sheet,
        // frames of 120 x 34, 110 x 32 and 72 x 30 each take a shelf, at y = 2, 38 and 72.
        if (x + fw + kGutter > w) {
            x = kGutter;
            y += shelf + kGutter;
            shelf = 0;
        }
        // The width is tested again because a frame can be too wide even for an empty shelf.
        if (x + fw + kGutter > w || y + fh + kGutter > h) return false;
        out.push_back({f->name, x, y, fw, fh});
        x += fw + kGutter;
        shelf = std::max(shelf, fh);
    }
    return true;
}

}  // namespace

PackedSheet pack(const std::vector<Frame>& frames) {
    std::vector<const Frame*> order;
    for (const Frame& f : frames) order.push_back(&f);
    // Tallest first, so that frames sharing a shelf waste little height; equal heights keep their
    // input order, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [](const Frame* a, const Frame* b) { return a->image.height() > b->image.height(); });
    // Candidate sizes by area, squarer first on ties.
    std::vector<std::pair<int, int>> sizes;
    for (int w = 16; w <= 4096; w *= 2)
        for (int h = 16; h <= 4096; h *= 2)
            if (w >= h / 2 && w <= h * 2) sizes.push_back({w, h});
    // Sides differ by at most 2:1, so sizes of equal area are one rectangle and its transpose, and
    // the stable sort keeps them as generated: 16 x 32 before 32 x 16.
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        const long aa = long{a.first} * a.second, bb = long{b.first} * b.second;
        if (aa != bb) return aa < bb;
        return std::abs(a.first - a.second) < std::abs(b.first - b.second);
    });
    PackedSheet sheet;
    for (auto [w, h] : sizes) {
        if (!tryPack(order, w, h, sheet.placements)) continue;
        sheet.width = w;
        sheet.height = h;
        sheet.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        for (size_t i = 0; i < order.size(); ++i) {
            // placements[i] belongs to order[i] only until the sort by name below, so the pixels
            // are copied first.
            const Placement& p = sheet.placements[i];
            const std::vector<uint8_t> px = order[i]->image.rgba8();
            for (int row = 0; row < p.h; ++row)
                std::memcpy(&sheet.rgba[(static_cast<size_t>(p.y + row) * w + p.x) * 4],
                            &px[static_cast<size_t>(row) * p.w * 4], static_cast<size_t>(p.w) * 4);
        }
        std::sort(sheet.placements.begin(), sheet.placements.end(),
                  [](const Placement& a, const Placement& b) { return a.name < b.name; });
        return sheet;
    }
    throw std::runtime_error("frames do not fit in a 4096 x 4096 texture");
}

std::string plistText(const PackedSheet& sheet, const std::string& textureFileName) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    // Frames are stored whole and unturned, hence the zero offset and a source size equal to the
    // frame's own.
    for (const Placement& p : sheet.placements) {
        o << "        <key>" << p.name << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << p.x << ',' << p.y << "},{" << p.w
          << ',' << p.h << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << p.w << ',' << p.h
          << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << p.w << ',' << p.h << "}</string>\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << textureFileName << "</string>\n"
      << "        <key>size</key>\n        <string>{" << sheet.width << ',' << sheet.height << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << textureFileName << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace art
