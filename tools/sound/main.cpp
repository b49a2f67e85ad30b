// lanes-sound: synthesises the game's music and effects as Ogg Vorbis.
//   lanes-sound --out DIR [--out DIR ...]
// writes bgm/bgm-main.ogg and sfx/sfx-button.ogg, sfx-move.ogg, sfx-finish.ogg under each DIR.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/sound/OggWriter.h"
#include "tools/sound/Synth.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "lanes-sound: %s\n", message.c_str());
    return 1;
}

// A path that already exists counts as success, so the tool can be run again over the same output.
bool makeDir(const std::string& path, std::string& error) {
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
}

// Writes a temporary file beside the target and renames it over the target at the end, so a failed
// write leaves an earlier file whole.
bool writeFile(const std::string& path, const std::vector<uint8_t>& data, std::string& error) {
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first so the file is closed even after a short write, and because buffered data
    // may fail only then. The rename is reached only if both went well.
    if (std::fclose(f) != 0 || !ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::puts(
                "usage: lanes-sound --out DIR [--out DIR ...]\n"
                "writes bgm/bgm-main.ogg, sfx/sfx-button.ogg, sfx/sfx-move.ogg and\n"
                "sfx/sfx-finish.ogg under every DIR");
            return 0;
        }
        if (a != "--out") return fail("unknown option " + a + " (see --help)");
        if (i + 1 >= argc) return fail("--out needs a directory");
        // Steps over the value, so the loop does not take the directory for an option.
        dirs.push_back(argv[++i]);
    }
    if (dirs.empty()) return fail("no --out directory given (see --help)");

    struct Track {
        const char* path;
        sound::Pcm pcm;
        float quality;
    };
    // All four tracks are synthesised before anything is written.
    const Track tracks[] = {
        {"bgm/bgm-main.ogg", sound::music(), 0.3f},
        {"sfx/sfx-button.ogg", sound::buttonEffect(), 0.5f},
        {"sfx/sfx-move.ogg", sound::moveEffect(), 0.5f},
        {"sfx/sfx-finish.ogg", sound::finishEffect(), 0.5f},
    };
    std::string error;
    for (const Track& t : tracks) {
        // Encoded once per track, so every directory gets the same bytes. The relative path
        // doubles as the TITLE tag.
        const std::vector<uint8_t> ogg = sound::encodeVorbis(t.pcm, t.quality, t.path, error);
        // A finished stream holds at least its header pages, so empty can only mean failure.
        if (ogg.empty()) return fail(std::string(t.path) + ": " + error);
        for (const std::string& dir : dirs) {
            // The first three letters of the path are its folder, "bgm" or "sfx", so a new track
            // needs a folder name of that length.
            const std::string sub = dir + "/" + std::string(t.path).substr(0, 3);
            // mkdir creates one level at a time, so dir must come before sub, and the parent of
            // dir must already exist. A failure stops the run but leaves the files already
            // written.
            if (!makeDir(dir, error) || !makeDir(sub, error) || !writeFile(dir + "/" + t.path, ogg, error))
                return fail(error);
        }
    }
    return 0;
}
