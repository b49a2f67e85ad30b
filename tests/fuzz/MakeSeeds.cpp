// Writes the seed corpora from real files: the assets a build made and what the game itself
// writes. lanes-fuzz-seeds ASSETS_DIR OUT_DIR; OUT_DIR/<harness>/ gets a few files each.
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "game/board/LevelCode.h"
#include "game/board/LevelText.h"
#include "game/board/Tables.h"
#include "game/state/EndlessFile.h"
#include "game/state/ProgressFile.h"
#include "hosts/common/HostCipher.h"
#include "vela/image/AtlasCipher.h"
#include "vela/io/UserDefault.h"

namespace fs = std::filesystem;

namespace {

// Set once by main from OUT_DIR, before the first put, which builds every seed's path on it.
fs::path out;

// Creating a folder that is already there is no error, so each call may do it. A second seed of
// the same harness and name replaces the first.
void put(const std::string& harness, const std::string& name, const std::string& bytes) {
    fs::create_directories(out / harness);
    std::ofstream(out / harness / name, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string and no error; for the atlas in main, the
// decode that follows is what reports it.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

void copyAll(const fs::path& from, const std::string& extension, const std::string& harness) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        // The strict size comparison keeps the subtraction from wrapping below zero, and leaves
        // out a file whose whole name is the extension.
        if (entry.is_regular_file() && name.size() > extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
            // The parent folder's name keeps files of the same name apart: ipad/a.png becomes
            // ipad-a.png and iphone/a.png becomes iphone-a.png. Only the nearest folder counts.
            put(harness, entry.path().parent_path().filename().string() + "-" + name, read(entry.path()));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: lanes-fuzz-seeds ASSETS_DIR OUT_DIR\n";
        return 2;
    }
    const fs::path assets = argv[1];
    out = argv[2];
    // Checked before anything is written, so a wrong ASSETS_DIR leaves no half-made corpus.
    if (!fs::is_directory(assets / "ipad")) {
        std::cerr << "lanes-fuzz-seeds: no built assets in " << assets << "\n";
        return 1;
    }

    // A game under way: levels 0 to 11 have status 2, level 12 has status 1 and is both the
    // current and the last level.
    progress::Fields playing = progress::newGameFields();
    playing.curLvlIdx = playing.lastLevelIdx = 12;
    for (int i = 0; i < 12; ++i) playing.levelStatus[i] = 2;
    playing.levelStatus[12] = 1;
    const std::string texts[] = {progress::formatText(progress::newGameFields()),
                                 progress::formatText(playing)};
    for (int i = 0; i < 2; ++i) {
        put("progress_text", "text" + std::to_string(i), texts[i]);
        const auto sealed = lanes::host::encryptText(LANES_PROGRESS_KEY, texts[i]);
        if (!sealed) return 1;
        // The first byte tells the two forms of this harness's input apart: 1 before an enciphered
        // file, 2 before plain text.
        put("progress_file", "file" + std::to_string(i), "\x01" + text(progress::encodeFile(*sealed)));
        put("progress_file", "plain" + std::to_string(i), "\x02" + texts[i]);
    }

    // The process id in the name keeps two runs at the same time from sharing one settings file.
    const fs::path settings =
        fs::temp_directory_path() / ("lanes-seed-settings-" + std::to_string(::getpid()));
    auto* store = vela::UserDefault::getInstance();
    store->setFilePath(settings.string());
    store->setBoolForKey("isSoundOn", false);
    store->setBoolForKey("isMusicOn", true);
    store->setIntegerForKey("musicVolume", 80);
    store->setIntegerForKey("soundVolume", 100);
    // No flush is called before this read, so the seed holds what the store has put on disk by
    // itself after the last set.
    put("settings", "settings.txt", read(settings));
    store->reset();
    fs::remove(settings);

    std::string all;
    // The newline ends each record, the same way the level text harness joins the records it
    // prints.
    for (int i = 0; i < kLevelCount; ++i) all += exportLevelText(levelTable[i]) + "\n";
    put("level_text", "level0", exportLevelText(levelTable[0]) + "\n");
    put("level_text", "level59", exportLevelText(levelTable[59]) + "\n");
    put("level_text", "all", all);
    // No newline here: the harness takes its whole input as the code. The same holds for the
    // endless file below, whose text must equal what formatText gives back.
    for (int i : {0, 7, 33, 59}) put("level_code", "level" + std::to_string(i), levelCode(levelTable[i]));
    put("endless_file", "new", endless::formatText(endless::Fields()));
    put("endless_file", "played", endless::formatText(endless::Fields{123456, true}));

    copyAll(assets, ".plist", "plist");
    // Inputs that found faults, kept so that every short run goes through them again.
    const std::string frame = "<key>f.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>";
    // 2.9e34 is far beyond the range of an int, so it cannot be converted to one without a range
    // check first.
    put("plist", "found-huge-format",
        "<plist><dict><key>frames</key><dict>" + frame +
            "</dict><key>metadata</key><dict><key>format</key><real>2.9e34</real></dict></dict></plist>");
    // The height is negative, yet 6 + -6 = 0 still lies inside a texture, so a check of the far
    // edge alone would let this frame through.
    put("plist", "found-negative-size",
        "<plist><dict><key>frames</key><dict><key>n.png</key><dict><key>frame</key><string>{{2,6},{4,-6}}"
        "</string></dict></dict></dict></plist>");
    // With the reference read as a NUL the name has 8 characters, but anything that takes it as a
    // C string sees only UI.png.
    put("plist", "found-nul-name",
        "<plist><dict><key>frames</key><dict>" + frame +
            "</dict><key>metadata</key><dict><key>textureFileName</key><string>UI.png&#0;x</string>"
            "</dict></dict></plist>");
    // 1e39 is past the largest float, about 3.4e38, while -3e38 still fits.
    put("script", "found-far-point", "up 1e39 2\ntap 1 -3e38\n");
    copyAll(assets, ".png", "png");
    copyAll(assets, ".ogg", "ogg");

    // The real atlas, deciphered and inflated with the build's key, as the sealed form the
    // atlas harness takes: width, height, zlib body.
    const vela::atlas::Key key{{LANES_ATLAS_KEY_0, LANES_ATLAS_KEY_1, LANES_ATLAS_KEY_2, LANES_ATLAS_KEY_3}};
    const std::string file = read(assets / "iphone" / "Tile.pvr.ccz");
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::string error;
    if (!vela::atlas::decode(std::vector<uint8_t>(file.begin(), file.end()), key, rgba, width, height, error)) {
        std::cerr << "lanes-fuzz-seeds: the built atlas does not read with the build's key\n";
        return 1;
    }
    // On entry packed must hold the room in the buffer, here the worst case for this many bytes;
    // compress2 sets it to the length really used, and the resize cuts the rest off.
    uLongf packed = compressBound(rgba.size());
    std::string body(packed, '\0');
    compress2(reinterpret_cast<Bytef*>(&body[0]), &packed, rgba.data(), rgba.size(), Z_BEST_COMPRESSION);
    body.resize(packed);
    std::string sealed(8, '\0');
    // Lowest byte first, as the atlas harness reads them back: a width of 1024 (0x400) becomes 0,
    // 4, 0, 0.
    for (int i = 0; i < 4; ++i) {
        sealed[i] = static_cast<char>(static_cast<uint32_t>(width) >> (8 * i));
        sealed[4 + i] = static_cast<char>(static_cast<uint32_t>(height) >> (8 * i));
    }
    // The harness seals this one itself; the container after it is the file as built, for the
    // harness's first decode, which takes the input as it stands.
    put("atlas", "tile-iphone", sealed + body);
    put("atlas", "container", file);

    put("script", "play",
        "# level 0\nwait 1.5\ntap 360 640\nwait 0.3\ndown 100 200 1\nmove 120 220 1\nup 120 220 1\n");
    put("script", "all", "tap-node menu\nbackground\nforeground\nshot a.png\ndump\ndump out.txt\nquit\n");
    put("script", "keys",
        "wait 2\nkey Tab\nkey Enter\nwait 0.3\nkey Escape\nwait 0.5\nkey Shift+Tab\nkey Down\nkey Space\n"
        "key M\nkey R\nwait 1\nkey Backspace\nkey U\nkey Ctrl+Z\nkey H\nkey Left\nkey PageDown\nwheel -1\n");
    return 0;
}
