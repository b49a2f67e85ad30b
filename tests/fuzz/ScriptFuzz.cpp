// The headless driver's script, line by line: a command read has its fields in range; a line
// refused says why and on which line.
#include <cmath>
#include <cstdint>
#include <sstream>

#include "FuzzSupport.h"
#include "hosts/headless/Script.h"

using lanes::headless::Command;

// The input is split at newlines and each line is parsed with its number, counted from 1, into a
// fresh Command. Accepted commands are checked for range and refused ones for their message, and
// then the whole text goes through the shot scan.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(script);
    std::string text;
    int line = 0;
    while (std::getline(lines, text)) {
        ++line;
        Command command;
        std::string error;
        if (!lanes::headless::parseCommand(text, line, command, error)) {
            FUZZ_CHECK(error.rfind("line " + std::to_string(line) + ":", 0) == 0);
            continue;
        }
        FUZZ_CHECK(command.line == line);
        FUZZ_CHECK(command.finger >= 0 && command.finger <= lanes::headless::kMaxFinger);
        if (command.verb == Command::Verb::Wait)
            FUZZ_CHECK(std::isfinite(command.seconds) && command.seconds >= 0);
        if (command.verb == Command::Verb::Tap || command.verb == Command::Verb::Down ||
            command.verb == Command::Verb::Move || command.verb == Command::Verb::Up)
            FUZZ_CHECK(std::isfinite(command.x) && std::isfinite(command.y));
    }
    // The answer is dropped; the scan only has to get through any text.
    lanes::headless::scriptTakesShots(script);
    return 0;
}
