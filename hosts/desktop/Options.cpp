/*
 * Turns the command line into an Options and derives a data directory from two environment values.
 * parseOptions gives host::parseHostOptions a callback for the desktop's own options, which
 * answers Taken, Refused or Unknown, and afterwards checks the one rule that joins two of them.
 */
#include "hosts/desktop/Options.h"

#include <cstdlib>

#include "hosts/common/HostOptions.h"
#include "hosts/desktop/UsageText.h"

namespace lanes::desktop {

// On false, options may already hold values from earlier arguments.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    const host::SharedOptions shared{options.help,        options.editor,  options.frameWidth,
                                     options.frameHeight, options.dataDir, "720x1280"};
    auto own = [&](const std::string& arg, const host::OptionValue& value, std::string& message) {
        if (arg == "--frames") {
            std::string v;
            if (!value(v)) return host::OptionRead::Refused;
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // "12x" stops at the x and is refused; an empty value needs its own test, since end
            // then already points at the terminator.
            if (v.empty() || *end != '\0' || n <= 0) {
                message = "--frames wants a whole number above 0, not '" + v + "'";
                return host::OptionRead::Refused;
            }
            options.frames = n;
        } else if (arg == "--seconds") {
            std::string v;
            if (!value(v)) return host::OptionRead::Refused;
            char* end = nullptr;
            const double s = std::strtod(v.c_str(), &end);
            // Written as !(s > 0.0) so that "nan" is refused too. The cap stops infinity and keeps
            // main's deadline in range: 1e9 seconds is 1e18 nanoseconds, which fits 64 bits.
            if (v.empty() || *end != '\0' || !(s > 0.0) || s > 1e9) {
                message = "--seconds wants a number of seconds above 0, not '" + v + "'";
                return host::OptionRead::Refused;
            }
            options.seconds = s;
        } else if (arg == "--level") {
            if (!value(options.levelCode)) return host::OptionRead::Refused;
            if (options.levelCode.empty()) {
                message = "--level needs a level code";
                return host::OptionRead::Refused;
            }
        } else if (arg == "--shot") {
            if (!value(options.shotPath)) return host::OptionRead::Refused;
            if (options.shotPath.empty()) {
                message = "--shot needs a file name";
                return host::OptionRead::Refused;
            }
        } else {
            return host::OptionRead::Unknown;
        }
        return host::OptionRead::Taken;
    };
    if (!host::parseHostOptions(argc, argv, shared, own, error)) return false;
    // Checked after the whole line is read, so the two options may come in either order; 0 can
    // only mean that --frames was not given.
    if (!options.shotPath.empty() && options.frames == 0) {
        error = "--shot saves the last of --frames N frames: give --frames too";
        return false;
    }
    return true;
}

std::string usageText() {
    return kUsageText;
}

std::string dataDirFor(const char* xdgDataHome, const char* home) {
    // The null test comes first because getenv gives null for an unset variable. "/data" gives
    // "/data/lanes".
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/lanes";
    if (home && home[0] == '/') return std::string(home) + "/.local/share/lanes";
    return std::string();
}

}  // namespace lanes::desktop
