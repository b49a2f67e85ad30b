// The command-line loop every C++ host shares. The options they all take (--help or -h,
// --editor, --frame WxH, --data DIR) are read here, with the same words for the same mistakes;
// everything else goes to the host's own handler.
#pragma once

#include <functional>
#include <string>

namespace lanes::host {

// "WIDTHxHEIGHT" in pixels, each 1 to 16384 (--frame, and the headless script's frame).
bool parseFrameSize(const std::string& text, int& width, int& height);

// Where the shared options land in a host's own Options.
struct SharedOptions {
    bool& help;
    bool& editor;
    int& frameWidth;
    int& frameHeight;
    std::string& dataDir;
    const char* frameExample;  // the host's default frame, shown in the --frame message
};

enum class OptionRead { Taken, Unknown, Refused };

// Reads the value that follows the option being handled; false (with "--x needs a value" as the
// error) when the command line ends first.
using OptionValue = std::function<bool(std::string& value)>;

// One of the host's own options: Taken, Unknown for one it does not know either, or Refused with
// the error set.
using OwnOption =
    std::function<OptionRead(const std::string& option, const OptionValue& value, std::string& error)>;

// False with a message naming the bad option or value.
bool parseHostOptions(int argc, const char* const* argv, const SharedOptions& shared, const OwnOption& own,
                      std::string& error);

}  // namespace lanes::host
