// lanes-art: paints the game's sprite sheets, the browser icons and a preview board.
//   lanes-art sheets --scale F --font FILE --out DIR
//   lanes-art icons --out DIR
//   lanes-art preview --font FILE --out FILE.png [--scale F]
//   lanes-art frames --scale F --font FILE --out DIR
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/board/Tables.h"
#include "tools/art/AtlasKey.h"
#include "tools/art/Canvas.h"
#include "tools/art/Font.h"
#include "tools/art/Frames.h"
#include "tools/art/Sheet.h"
#include "vela/image/AtlasCipher.h"
#include "vela/image/PngWriter.h"
#include "vela/io/FileUtils.h"

namespace {

const char* kUsage =
    "usage: lanes-art sheets --scale F --font FILE --out DIR\n"
    "       lanes-art icons --out DIR\n"
    "       lanes-art preview --font FILE --out FILE.png [--scale F]\n"
    "       lanes-art frames --scale F --font FILE --out DIR\n"
    "sheets writes UI, UI2, Tile and Tile2 (.plist with their images, the Tile atlas\n"
    "enciphered as Tile.pvr.ccz) drawn at F pixels per point; icons writes icon-192.png,\n"
    "icon-512.png and icon-maskable-512.png; preview composes tinted frames on a board to look at (2x unless\n"
    "--scale); frames writes every frame as its own PNG.\n";

// Returns the exit status for failure, so that main can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "lanes-art: %s\n", message.c_str());
    return 1;
}

art::Rgba colour(const vela::Color3B& c) {
    return art::rgb8(c.r, c.g, c.b);
}

// The sheets go through the same durable write as the game's own files: a fresh temporary file,
// flushed, renamed over the old one, so a build stopped halfway leaves whole sheets.
bool writeFile(const std::string& path, const void* data, size_t size, std::string& error) {
    if (vela::FileUtils::writeFileAtomically(path, data, size, error)) return true;
    error = path + ": " + error;
    return false;
}

// Stops at the first failure, leaving the sheets already written in place. Each texture is written
// before the property list that refers to it.
bool writeSheets(float f, const art::Font& font, const std::string& dir, std::string& error) {
    const vela::atlas::Key key{
        {art::kAtlasKeyParts[0], art::kAtlasKeyParts[1], art::kAtlasKeyParts[2], art::kAtlasKeyParts[3]}};
    // The list holds C strings; copying each into a std::string makes == below compare text and +
    // join it.
    for (const std::string sheetName : {"UI", "UI2", "Tile", "Tile2"}) {
        const art::PackedSheet sheet = art::pack(art::sheetFrames(sheetName, f, font));
        const bool enciphered = sheetName == "Tile";
        const std::string texture = sheetName + (enciphered ? ".pvr.ccz" : ".png");
        std::vector<uint8_t> bytes =
            enciphered ? vela::atlas::encode(sheet.rgba.data(), sheet.width, sheet.height, key)
                       : vela::encodePng(sheet.rgba.data(), sheet.width, sheet.height);
        // An empty result is how a failed encoding shows here, for either format.
        if (bytes.empty()) {
            error = "cannot encode " + texture;
            return false;
        }
        const std::string plist = art::plistText(sheet, texture);
        if (!writeFile(dir + "/" + texture, bytes.data(), bytes.size(), error) ||
            !writeFile(dir + "/" + sheetName + ".plist", plist.data(), plist.size(), error))
            return false;
    }
    return true;
}

// Writes the same frames as the sheets, unpacked, each under its own name in dir.
bool writeFrames(float f, const art::Font& font, const std::string& dir, std::string& error) {
    for (const std::string sheetName : {"UI", "UI2", "Tile", "Tile2"}) {
        for (const art::Frame& frame : art::sheetFrames(sheetName, f, font)) {
            const auto px = frame.image.rgba8();
            if (!vela::writePng(dir + "/" + frame.name, px.data(), frame.image.width(), frame.image.height(),
                                error))
                return false;
        }
    }
    return true;
}

// A board of four blocks in the colours of a level set's theme, on its background, the board
// drawn at `scale` of its full size about the middle. A maskable icon (one the system may cut to
// a circle or a rounded square) keeps its board inside the middle circle of 80 % of its width.
art::Canvas drawIcon(int px, float scale) {
    // Entries of a theme as used here and in the preview: 0 is the background, 1 the words, 2 the
    // plates and arrows, 3 to 5 the blocks, 6 to 8 their dots and marks, 9 the empty floor.
    const auto& theme = themeTable[setThemeIndexes[2]];
    const float f = px / 240.f;  // the icon is 240 points across at any size
    // The fourth argument selects the constructor that takes its size in pixels; without it px
    // would be read as points and multiplied by f.
    art::Canvas icon(px, px, f, true);
    // Covers the full 240 points whatever the scale, so a shrunken board still has colour out to
    // the icon's edge.
    icon.fill(art::roundRect(0, 0, 240, 240, 0), colour(theme[0]));
    // The blocks are drawn at their final size and blitted at scale 1, instead of being resampled
    // from larger images.
    const float g = f * scale;
    const art::Canvas tile = art::drawTile(g);
    struct Cell {
        float x, y;
        int colour, dots;
    };
    // Back to front: top, right, left, bottom.
    const Cell cells[] = {{120, 82, 1, 2}, {176, 110, 0, 1}, {64, 110, 0, 3}, {120, 138, 1, 4}};
    for (const Cell& c : cells) {
        // Positions shrink about the middle, 120: at a scale of 0.85, x = 176 moves to 167.6.
        const float x = 120 + (c.x - 120) * scale, y = 120 + (c.y - 120) * scale;
        // A cell's y is the centre of its top face, which drawTile puts 10 points above the middle
        // of its frame, so the block goes 10 points lower. The dots' frame is centred on the pips
        // and needs no shift.
        icon.blit(tile, x * f, (y + 10 * scale) * f, 1, colour(theme[3 + c.colour]));
        icon.blit(art::drawDots(g, c.dots), x * f, y * f, 1, colour(theme[6 + c.colour]));
    }
    return icon;
}

bool writeIcons(const std::string& dir, std::string& error) {
    struct Icon {
        const char* name;
        int size;
        float scale;
    };
    // The board's side tips lie 110 points across and 10 up from the middle, about 110.5 away. At
    // 0.85 that becomes 93.9, inside the 96-point radius of the circle a maskable icon must keep
    // to.
    const Icon icons[] = {
        {"icon-192.png", 192, 1.0f}, {"icon-512.png", 512, 1.0f}, {"icon-maskable-512.png", 512, 0.85f}};
    for (const Icon& i : icons) {
        const art::Canvas icon = drawIcon(i.size, i.scale);
        const auto px = icon.rgba8();
        if (!vela::writePng(dir + "/" + i.name, px.data(), i.size, i.size, error)) return false;
    }
    return true;
}

// A play board and a row of level marks, tinted as the game tints them, at 2x.
bool writePreview(float f, const art::Font& font, const std::string& path, std::string& error) {
    const float scale = 0.75f;
    const auto& theme = themeTable[setThemeIndexes[0]];
    art::Canvas out(320.f, 568.f, f);
    out.fill(art::roundRect(0, 0, 320, 568, 0), colour(theme[0]));
    const art::Canvas tile = art::drawTile(f), flat = art::drawTileFlat(f), border = art::drawBorder(f);
    // Indexed by the number of dots, so a state of 0 to 9 picks its image directly.
    std::vector<art::Canvas> dots;
    for (int n = 0; n <= art::kMaxDots; ++n) dots.push_back(art::drawDots(f, n));

    // 3 columns x 7 rows; odd rows shifted right by half a cell; state -1 hole, 0 empty.
    const int w = 3, h = 7;
    // Row 0 is the bottom of the board, since centre() moves up the screen as y grows.
    const int states[h][w] = {{1, 2, -1}, {3, 0, 1}, {4, 2, 0}, {1, 5, 9}, {2, 1, 3}, {0, 4, 1}, {1, -1, 2}};
    const float tw = 112 * scale, th = 56 * scale;
    // Cells are 84 x 42 points here. The shifted rows make the board 3.5 cells wide, so ox = 160 -
    // 147 + 42 = 55 and the board spans 13 to 307 of the 320 points.
    const float ox = 160 - tw * 1.75f + tw / 2, oy = 400;
    auto centre = [&](int x, int y) { return art::P{ox + x * tw + (y % 2 ? tw / 2 : 0), oy - y * th / 2}; };
    // The whole floor goes down before any block, so that it cannot cover one.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const art::P c = centre(x, y);
            if (states[y][x] == 0) out.blit(flat, c.x * f, c.y * f, scale, colour(theme[9]));
        }
    }
    // Blocks go from the top row down, because the sides of a block hang over the cells behind the
    // next row.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = w - 1; x >= 0; --x) {
            // An empty state is shown in two ways: where x + y is even it is a block with the
            // no-moves mark, otherwise bare floor. The dots' loop repeats this test and the colour
            // formula, and both must stay the same, or dots would appear without a block or in
            // another block's colour.
            if (states[y][x] < 0 || (states[y][x] == 0 && (x + y) % 2)) continue;
            const art::P c = centre(x, y);
            out.blit(tile, c.x * f, c.y * f, scale, colour(theme[3 + (x + 2 * y) % 3]));
        }
    }
    // Dots come after all the blocks, raised by 10 points times the scale to sit on the top faces.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (states[y][x] < 0 || (states[y][x] == 0 && (x + y) % 2)) continue;
            const art::P c = centre(x, y);
            out.blit(dots[states[y][x]], c.x * f, (c.y - 10 * scale) * f, scale,
                     colour(theme[6 + (x + 2 * y) % 3]));
        }
    }
    const art::P marked = centre(0, 4);
    out.blit(border, marked.x * f, (marked.y - 10 * scale) * f, scale * 0.9f, colour(theme[6 + 0]));

    // Level marks as on the selection screen: numbers, then a lock.
    for (int n = 1; n <= 6; ++n) {
        // The marks run from x = 28 to 293, odd ones 20 points lower. The first five show 6 to 10
        // and the last is the lock.
        const art::P c{28.f + (n - 1) * 53.f, 500.f + (n % 2) * 20.f};
        out.blit(tile, c.x * f, c.y * f, 0.45f, colour(theme[3 + n % 2]));
        const art::Canvas mark = n < 6 ? art::drawNumber(f, font, n + 5) : art::drawLock(f);
        // Drawn at the same point as its block: the number and lock frames already hold their
        // picture 10 points above the middle, so no lift is added as for the dots.
        out.blit(mark, c.x * f, c.y * f, 0.45f, colour(theme[6 + n % 2]));
    }
    // HUD plates with their words.
    const art::Canvas base = art::drawButtonBase(f);
    // The plate is 110 points wide and centred at 40, so 15 points hang off the left edge. Turning
    // it both ways puts its slanted end on the right; the UNDO plate hangs off the right edge
    // unturned. blit takes pixels, hence the factors of f, while drawCentred takes points.
    out.blit(base, (-15 + 55) * f, 36 * f, 1, colour(theme[2]), true, true);
    font.drawCentred(out, "MENU", {38, 36}, 12, colour(theme[1]));
    out.blit(base, (320 + 15 - 55) * f, 540 * f, 1, colour(theme[2]));
    font.drawCentred(out, "UNDO", {283, 540}, 12, colour(theme[1]));
    out.blit(art::drawButtonBaseFull(f), 90 * f, 76 * f, 1, colour(theme[2]));
    font.drawCentred(out, "RESTART", {90, 76}, 12, colour(theme[1]));
    out.blit(art::drawButtonBaseShort(f), 200 * f, 76 * f, 1, colour(theme[2]));
    font.drawCentred(out, "ON", {200, 76}, 12, colour(theme[1]));
    out.blit(art::drawArrow(f, false), 250 * f, 76 * f, 1, colour(theme[2]));
    out.blit(art::drawArrow(f, true), 290 * f, 76 * f, 1, colour(theme[2]));
    const auto px = out.rgba8();
    return vela::writePng(path, px.data(), out.width(), out.height(), error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return fail(std::string("no command given\n") + kUsage);
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Options come in name and value pairs; a repeated one replaces the earlier value.
    std::map<std::string, std::string> opts;
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name != "--scale" && name != "--font" && name != "--out") return fail("unknown option " + name);
        if (i + 1 >= argc) return fail(name + " needs a value");
        opts[name] = argv[i + 1];
    }
    // Throws when the option is absent, so it may only be called inside the try below, which turns
    // the exception into a message and a failing status.
    auto need = [&](const char* name) {
        if (!opts.count(name)) throw std::invalid_argument(command + " needs " + name);
        return opts[name];
    };
    try {
        std::string error;
        // Handled before the font is loaded, since icons carry dots but no text and need only
        // --out.
        if (command == "icons") {
            if (!writeIcons(need("--out"), error)) return fail(error);
            return 0;
        }
        // Tested before need("--font"), so that a mistyped command is reported as such and not as
        // a missing font.
        if (command != "sheets" && command != "preview" && command != "frames")
            return fail("unknown command " + command);
        art::Font font;
        if (!font.load(need("--font"), error)) return fail(error);
        if (command == "preview" && !opts.count("--scale")) opts["--scale"] = "2";
        const std::string scaleText = need("--scale");
        char* end = nullptr;
        const double scale = std::strtod(scaleText.c_str(), &end);
        // Rejects text without a number, trailing characters as in "2x", and values out of range.
        // The range test is negated as a whole so that NaN, which fails every comparison, is
        // refused too.
        if (end == scaleText.c_str() || *end != '\0' || !(scale >= 0.5 && scale <= 8))
            return fail("--scale takes a number from 0.5 to 8, not '" + scaleText + "'");
        const float f = static_cast<float>(scale);
        const std::string out = need("--out");
        const bool ok = command == "preview"  ? writePreview(f, font, out, error)
                        : command == "frames" ? writeFrames(f, font, out, error)
                                              : writeSheets(f, font, out, error);
        return ok ? 0 : fail(error);
    } catch (const std::exception& e) {
        // Also reached when the font lacks a digit or a sheet outgrows the largest texture, both
        // of which are thrown while drawing and packing.
        return fail(e.what());
    }
}
