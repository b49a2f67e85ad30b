#include "hosts/desktop/Options.h"

#include <cstdlib>

#include "hosts/common/GameStartup.h"

namespace lanes::desktop {

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--editor") {
            options.editor = true;
        } else if (arg == "--frame") {
            if (!value(v)) return false;
            if (!host::parseFrameSize(v, options.frameWidth, options.frameHeight)) {
                error = "--frame wants WIDTHxHEIGHT in pixels, e.g. 720x1280, not '" + v + "'";
                return false;
            }
        } else if (arg == "--data") {
            if (!value(options.dataDir)) return false;
            if (options.dataDir.empty()) {
                error = "--data needs a directory";
                return false;
            }
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n <= 0) {
                error = "--frames wants a whole number above 0, not '" + v + "'";
                return false;
            }
            options.frames = n;
        } else if (arg == "--shot") {
            if (!value(options.shotPath)) return false;
            if (options.shotPath.empty()) {
                error = "--shot needs a file name";
                return false;
            }
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
    }
    if (!options.shotPath.empty() && options.frames == 0) {
        error = "--shot saves the last of --frames N frames: give --frames too";
        return false;
    }
    return true;
}

std::string usageText() {
    return R"(Usage: lanes [options]
Plays Lanes in a window. Click or touch to play; close the window to quit.
Options:
  --frame WxH     the screen of the device to emulate, in pixels (default 720x1280);
                  the window shows it scaled down when it does not fit the display
  --data DIR      where the progress and the settings are kept
                  (default $XDG_DATA_HOME/lanes, or ~/.local/share/lanes)
  --editor        start in the level editor
  --frames N      quit by itself after N frames (tests, measurements)
  --shot FILE     with --frames: save the last frame as a PNG image
  --help          this text
Minimising the window pauses the game; restoring it goes on.
)";
}

std::string dataDirFor(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/lanes";
    if (home && home[0] == '/') return std::string(home) + "/.local/share/lanes";
    return std::string();
}

}  // namespace lanes::desktop
