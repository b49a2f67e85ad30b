// Command-line options of lanes, the desktop window.
#pragma once

#include <string>

namespace lanes::desktop {

struct Options {
    int frameWidth = 720;  // the emulated device's screen, in pixels
    int frameHeight = 1280;
    std::string dataDir;  // "" : the user's data directory (dataDirFor)
    bool editor = false;
    bool help = false;
    // For tests and measurements: stop after this many frames (0: run until closed) and write
    // the last frame drawn as a PNG.
    long frames = 0;
    std::string shotPath;
    std::string levelCode;  // --level: a level code to play after the launch
    // Stop after this many seconds of wall time from the start (0: run until closed).
    double seconds = 0.0;
};

// False with a message naming the bad option or value.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);
std::string usageText();

// $XDG_DATA_HOME/lanes, or ~/.local/share/lanes when it is unset, empty or relative (as the XDG
// rules say). "" when neither variable gives a place.
std::string dataDirFor(const char* xdgDataHome, const char* home);

}  // namespace lanes::desktop
