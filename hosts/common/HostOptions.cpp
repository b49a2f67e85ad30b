/*
 * Walks the command line once, offering each argument first to the shared options and then, if
 * unknown there, to the host's own handler. Results go straight into the host's variables through
 * the references in SharedOptions, so options read before a mistake keep their effect even when
 * parsing fails. The first refused or unknown option ends the walk.
 */
#include "hosts/common/HostOptions.h"

#include "hosts/common/GameHost.h"

namespace lanes::host {

namespace {

OptionRead readShared(const std::string& arg, const OptionValue& value, const SharedOptions& shared,
                      std::string& error) {
    if (arg == "--help" || arg == "-h") {
        shared.help = true;
    } else if (arg == "--editor") {
        shared.editor = true;
    } else if (arg == "--frame") {
        std::string v;
        // The reader has already set the error.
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
            // Moves the loop's own index, so the value is not read as an option next: with
            // "--data" at 1, this takes 2 and the loop goes on at 3.
            out = argv[++i];
            return true;
        };
        OptionRead read = readShared(arg, value, shared, error);
        // Asked second, so a host cannot redefine a shared option.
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
