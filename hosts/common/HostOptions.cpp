/*
 * Walks the command line once, offering each word to readShared and then, if it is unknown there,
 * to the host's own handler. A handler that needs a value calls back into the loop, which moves
 * its own index past the value. Results are written as they are read, so options before a refused
 * one have already taken effect, and a repeated option keeps its last value.
 */
#include "hosts/common/HostOptions.h"

#include <cstdlib>

namespace lanes::host {

bool parseFrameSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    // Five digits are enough for 16384 and keep atoi from overflowing. A sign, a space or a second
    // 'x' fails the digit test, so "640x480x2" is refused.
    auto whole = [](const std::string& part, int& value) {
        if (part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        value = std::atoi(part.c_str());
        return value > 0 && value <= 16384;
    };
    int w = 0, h = 0;
    if (!whole(text.substr(0, x), w) || !whole(text.substr(x + 1), h)) return false;
    // Written only once both halves pass, so a refused text leaves the caller's size as it was.
    width = w;
    height = h;
    return true;
}

namespace {

// The struct is const, but its members are references, so these assignments reach the host's own
// options.
OptionRead readShared(const std::string& arg, const OptionValue& value, const SharedOptions& shared,
                      std::string& error) {
    if (arg == "--help" || arg == "-h") {
        shared.help = true;
    } else if (arg == "--editor") {
        shared.editor = true;
    } else if (arg == "--frame") {
        std::string v;
        // The value reader has already set the error here.
        if (!value(v)) return OptionRead::Refused;
        if (!parseFrameSize(v, shared.frameWidth, shared.frameHeight)) {
            error = std::string("--frame wants WIDTHxHEIGHT in pixels, e.g. ") + shared.frameExample +
                    ", not '" + v + "'";
            return OptionRead::Refused;
        }
    } else if (arg == "--data") {
        if (!value(shared.dataDir)) return OptionRead::Refused;
        if (shared.dataDir.empty()) {
            error = "--data needs a directory";
            return OptionRead::Refused;
        }
    } else {
        return OptionRead::Unknown;
    }
    return OptionRead::Taken;
}

}  // namespace

bool parseHostOptions(int argc, const char* const* argv, const SharedOptions& shared, const OwnOption& own,
                      std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const OptionValue value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // Advancing the loop's index keeps the value from being read as an option: for
            // "--frame 640x480 --editor", i goes from 1 to 2 here and the loop goes on at 3.
            out = argv[++i];
            return true;
        };
        OptionRead read = readShared(arg, value, shared, error);
        // Shared options come first, so a host's handler never sees their names.
        if (read == OptionRead::Unknown) read = own(arg, value, error);
        if (read == OptionRead::Refused) return false;
        if (read == OptionRead::Unknown) {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
    }
    return true;
}

}  // namespace lanes::host
