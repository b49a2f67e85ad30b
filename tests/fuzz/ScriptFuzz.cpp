// The headless driver's script, read and then run on the game: a command read has its fields in
// range, a line refused says why and on which line, and every command read is played on the
// running game (one game for the whole process, on the built assets), a bounded number of frames
// per input. Commands that write files at a path from the input (shot, dump FILE) are read but
// not run. After each input the fingers it left down are lifted and the game is brought back to
// the foreground, so that an input finds the game as a player would.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "FuzzSupport.h"
#include "game/app/GameApplication.h"
#include "hosts/common/GameHost.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Script.h"

using lanes::headless::Command;
using lanes::headless::Driver;

namespace {

constexpr long kFramesPerInput = 240;  // four seconds of play: a slide, a fade, a pop-up

Driver* startGame() {
    fuzz::quietLog();
    static lanes::headless::Options options;
    options.dataDir = (fuzz::scratch() / "data").string();
    options.logPath = "/dev/null";
    if (const char* assets = std::getenv("LANES_FUZZ_ASSETS")) options.assetsDir = assets;
    // Never destroyed: at exit the engine's singletons may go first.
    auto* driver = new Driver(options);
    std::string error;
    if (!driver->prepare(error) || !driver->launch(*GameApplication::createInstance(), error)) {
        std::fprintf(stderr, "script fuzz: the game did not start (%s); set LANES_FUZZ_ASSETS\n", error.c_str());
        std::abort();
    }
    fuzz::quietLog();  // prepare() pointed the log at its file
    return driver;
}

Driver& game() {
    static Driver* driver = startGame();
    return *driver;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Driver& driver = game();
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(script);
    std::ostringstream dumped;
    std::string text;
    int line = 0;
    long frames = 0;
    bool background = false;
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
            FUZZ_CHECK(std::isfinite(command.seconds) && command.seconds >= 0 && command.seconds <= 86400);
        if (command.verb == Command::Verb::Tap || command.verb == Command::Verb::Down ||
            command.verb == Command::Verb::Move || command.verb == Command::Verb::Up)
            FUZZ_CHECK(std::isfinite(command.x) && std::isfinite(command.y));
        if (command.verb == Command::Verb::Frame)
            FUZZ_CHECK(command.x >= 1 && command.x <= 16384 && command.y >= 1 && command.y <= 16384 &&
                       command.x == std::floor(command.x) && command.y == std::floor(command.y));
        if (command.verb == Command::Verb::Key) FUZZ_CHECK(command.key != vela::KeyCode::NONE);
        if (command.verb == Command::Verb::Wheel)
            FUZZ_CHECK(std::isfinite(command.notches) && command.notches != 0.0f);
        if (command.verb == Command::Verb::Shot || command.verb == Command::Verb::Quit) continue;
        if (command.verb == Command::Verb::Dump && !command.argument.empty()) continue;
        if (command.verb == Command::Verb::Wait) {
            const long left = kFramesPerInput - frames;
            if (Driver::framesFor(command.seconds) > left) command.seconds = static_cast<double>(left) / 60.0;
        }
        if (frames >= kFramesPerInput) break;
        const unsigned long before = driver.getFrameCount();
        dumped.str(std::string());
        // A refused touch (a finger down twice) is the script's mistake, not the game's.
        driver.execute(command, dumped, error);
        frames += static_cast<long>(driver.getFrameCount() - before);
        if (command.verb == Command::Verb::Background) background = true;
        if (command.verb == Command::Verb::Foreground) background = false;
        if (command.verb == Command::Verb::Dump) FUZZ_CHECK(!dumped.str().empty());
    }
    lanes::headless::scriptTakesShots(script);

    std::string error;
    for (int finger = 0; finger <= lanes::headless::kMaxFinger; ++finger) {
        if (!driver.isFingerDown(finger)) continue;
        Command up;
        up.verb = Command::Verb::Up;
        up.finger = finger;
        driver.execute(up, dumped, error);
    }
    if (background) {
        Command foreground;
        foreground.verb = Command::Verb::Foreground;
        driver.execute(foreground, dumped, error);
    }
    // Whatever the input did, a scene runs and the game goes on.
    FUZZ_CHECK(!lanes::host::gameEnded());
    dumped.str(std::string());
    FUZZ_CHECK(lanes::host::dumpRunningScene(dumped));
    return 0;
}
