/*
 * Turns the text of an input script into Command values, one line at a time, for Driver to carry
 * out. A line is split into words, the first word picks the branch, and the command is filled in
 * only after its arguments have passed their checks. Node names and file paths are cut from the
 * line itself, because splitting would lose their spaces. No state is kept between lines: whether
 * a finger is already down or the game is in the background is for Driver to judge when the
 * command runs.
 */
#include "hosts/headless/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "hosts/common/HostOptions.h"

namespace lanes::headless {

namespace {

// Splits at runs of whitespace and knows no quotes, so a blank line gives an empty list and "Play
// Button" gives two words.
std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The limit itself is allowed, and so are negative values. A point outside the current frame but
// within this limit passes the parser; Driver::touch logs it and carries on.
constexpr double kFarthestPixel = 100000.0;
// A day of frames is more than any script means, and keeps the frame count a whole number the
// driver can count to.
constexpr double kLongestWait = 24.0 * 60.0 * 60.0;
constexpr double kMostNotches = 1000.0;

// One key a script can name, with the modifiers sent along with it.
struct KeyName {
    const char* name;
    vela::KeyCode key;
    int modifiers;
};

// Names are matched whole and by case: "u" is not "U". "Shift+Tab" and "Ctrl+Z" are plain entries,
// not combinations taken apart, so another combination needs its own row.
const KeyName kKeyNames[] = {
    {"Escape", vela::KeyCode::ESCAPE, 0},
    {"Backspace", vela::KeyCode::BACKSPACE, 0},
    {"Enter", vela::KeyCode::ENTER, 0},
    {"Space", vela::KeyCode::SPACE, 0},
    {"Tab", vela::KeyCode::TAB, 0},
    {"Shift+Tab", vela::KeyCode::TAB, vela::KeyModifier::SHIFT},
    {"Left", vela::KeyCode::LEFT, 0},
    {"Right", vela::KeyCode::RIGHT, 0},
    {"Up", vela::KeyCode::UP, 0},
    {"Down", vela::KeyCode::DOWN, 0},
    {"PageUp", vela::KeyCode::PAGE_UP, 0},
    {"PageDown", vela::KeyCode::PAGE_DOWN, 0},
    {"Ctrl+Z", vela::KeyCode::Z, vela::KeyModifier::CTRL},
    {"U", vela::KeyCode::U, 0},
    {"R", vela::KeyCode::R, 0},
    {"H", vela::KeyCode::H, 0},
    {"M", vela::KeyCode::M, 0},
};

// Accepts a word only if all of it is a finite number. "12px" fails because strtod stops at the
// "p", "1e999" because it sets errno, and "inf" because of the last test. errno is cleared first
// since strtod leaves an older error standing. `value` may be overwritten even when the result is
// false.
bool parseNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(value);
}

// The rest of the line after the verb, so that names and paths may hold spaces.
std::string restAfterVerb(const std::string& text) {
    // For "tap-node  Play Button " this finds the verb at 0, the first blank at 8, the name at 10
    // and its last letter at 20, and returns the 11 characters "Play Button".
    size_t start = text.find_first_not_of(" \t");
    start = text.find_first_of(" \t", start);
    if (start == std::string::npos) return std::string();
    start = text.find_first_not_of(" \t", start);
    if (start == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

}  // namespace

// False means `error` is set and `out` holds nothing but its line number beyond the defaults. A
// blank or comment line is a success that leaves `out` the same way, so callers can pass it on
// like any other command.
bool parseCommand(const std::string& rawText, int line, Command& out, std::string& error) {
    out = Command();
    out.line = line;
    std::string text = rawText;
    // std::getline removes only the "\n", so a script with CRLF line ends still has its "\r" here.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const size_t hash = text.find('#');
    // A "#" starts a comment only as the first character that is not a blank. "tap-node Lock #2"
    // keeps its "#2", and "wait 1 # pause" is refused for having too many words.
    if (hash != std::string::npos && text.find_first_not_of(" \t") == hash) text.clear();

    const std::vector<std::string> words = splitWords(text);
    if (words.empty()) return true;
    const std::string& verb = words[0];
    // Words after the verb, so the arguments are words[1] to words[argc].
    const size_t argc = words.size() - 1;
    auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(line) + ": " + message;
        return false;
    };

    struct Pointer {
        const char* name;
        Command::Verb verb;
        bool finger;  // takes a finger number after X and Y
    };
    static const Pointer pointers[] = {{"tap", Command::Verb::Tap, false},
                                       {"down", Command::Verb::Down, true},
                                       {"move", Command::Verb::Move, true},
                                       {"up", Command::Verb::Up, true}};
    for (const Pointer& p : pointers) {
        if (verb != p.name) continue;
        double x = 0;
        double y = 0;
        // Tested before the words are read, which keeps words[1] and words[2] within the list.
        // "tap 10 20 1" fails here, as tap takes no finger.
        const bool counted = argc == 2 || (p.finger && argc == 3);
        if (!counted || !parseNumber(words[1], x) || !parseNumber(words[2], y)) {
            return fail(verb + (p.finger
                                    ? " needs two numbers, X and Y in frame pixels, and may name a finger"
                                    : " needs two numbers, X and Y in frame pixels"));
        }
        // Far outside any frame a point means nothing, and past a float it would not even be one.
        if (std::fabs(x) > kFarthestPixel || std::fabs(y) > kFarthestPixel) {
            return fail(verb + ": X and Y lie within " + std::to_string(static_cast<int>(kFarthestPixel)) +
                        " pixels of the frame's corner");
        }
        double finger = 0;
        // "1.5" is refused, "3.0" is taken as 3. Driver::touch uses the number as an index into an
        // array of kMaxFinger + 1 entries without a test of its own, so this range has to hold.
        if (argc == 3 && (!parseNumber(words[3], finger) || finger != std::floor(finger) || finger < 0 ||
                          finger > kMaxFinger)) {
            return fail(verb + ": the finger is a whole number from 0 to " + std::to_string(kMaxFinger) +
                        ", got '" + words[3] + "'");
        }
        out.verb = p.verb;
        out.x = static_cast<float>(x);
        out.y = static_cast<float>(y);
        out.finger = static_cast<int>(finger);
        return true;
    }

    if (verb == "wait") {
        double seconds = 0;
        if (argc != 1 || !parseNumber(words[1], seconds)) {
            return fail("wait needs a number of seconds" +
                        (argc ? ", got '" + restAfterVerb(text) + "'" : ""));
        }
        if (seconds < 0) return fail("wait cannot go back in time (" + words[1] + ")");
        // A full day, 86400 s, still passes and comes to 5184000 frames in Driver::framesFor. A
        // wait of 0 is valid too and runs no frame.
        if (seconds > kLongestWait) {
            return fail("wait is at most a day, " + std::to_string(static_cast<int>(kLongestWait)) +
                        " seconds (" + words[1] + ")");
        }
        out.verb = Command::Verb::Wait;
        out.seconds = seconds;
        return true;
    }
    if (verb == "tap-node") {
        if (argc == 0) return fail("tap-node needs a node name");
        out.verb = Command::Verb::TapNode;
        // The words only prove that a name is there; the name itself comes from the line, with the
        // spaces inside it unchanged.
        out.argument = restAfterVerb(text);
        return true;
    }
    if (verb == "key") {
        if (argc != 1) return fail("key needs one key name (" + keyNames() + ")");
        for (const KeyName& k : kKeyNames) {
            if (words[1] != k.name) continue;
            out.verb = Command::Verb::Key;
            out.key = k.key;
            out.modifiers = k.modifiers;
            return true;
        }
        return fail("key: unknown key '" + words[1] + "' (" + keyNames() + ")");
    }
    if (verb == "wheel") {
        double notches = 0;
        if (argc != 1 || !parseNumber(words[1], notches)) {
            return fail("wheel needs a number of notches (negative: toward the player)");
        }
        // A turn of 0 is refused as meaningless; the sign gives the direction and passes through.
        if (notches == 0 || std::fabs(notches) > kMostNotches) {
            return fail("wheel: the notches are a number other than 0, at most " +
                        std::to_string(static_cast<int>(kMostNotches)) + " either way");
        }
        out.verb = Command::Verb::Wheel;
        out.notches = static_cast<float>(notches);
        return true;
    }
    if (verb == "frame") {
        int width = 0;
        int height = 0;
        if (argc != 1 || !host::parseFrameSize(words[1], width, height)) {
            return fail("frame needs a size WIDTHxHEIGHT in pixels, each 1 to 16384" +
                        (argc ? ", got '" + restAfterVerb(text) + "'" : ""));
        }
        out.verb = Command::Verb::Frame;
        // The size travels in x and y, which Driver::execute casts back to int. A float holds
        // whole numbers of this size exactly, so nothing is lost.
        out.x = static_cast<float>(width);
        out.y = static_cast<float>(height);
        return true;
    }
    if (verb == "shot") {
        if (argc == 0) return fail("shot needs a file name");
        out.verb = Command::Verb::Shot;
        out.argument = restAfterVerb(text);
        return true;
    }
    if (verb == "dump") {
        // Unlike shot, dump may stand alone: an empty argument makes Driver::execute write to its
        // output stream instead of a file.
        out.verb = Command::Verb::Dump;
        out.argument = restAfterVerb(text);
        return true;
    }
    struct Bare {
        const char* name;
        Command::Verb verb;
    };
    static const Bare bare[] = {{"background", Command::Verb::Background},
                                {"foreground", Command::Verb::Foreground},
                                {"quit", Command::Verb::Quit}};
    for (const Bare& b : bare) {
        if (verb != b.name) continue;
        // A stray word is an error rather than ignored, so "quit now" does not end the script
        // quietly.
        if (argc != 0) return fail(verb + " takes no arguments");
        out.verb = b.verb;
        return true;
    }
    // Reached only when no branch knew the verb. This list is kept by hand, so a new command
    // belongs here as well.
    return fail(
        "unknown command '" + verb +
        "' (wait, tap, down, move, up, tap-node, key, wheel, background, foreground, frame, shot, dump, quit)");
}

// Joins the table's names in table order, as "Escape, Backspace, ...", so the error messages
// follow kKeyNames without further edits.
std::string keyNames() {
    std::string names;
    for (const KeyName& k : kKeyNames) names += std::string(names.empty() ? "" : ", ") + k.name;
    return names;
}

// Looks for a shot without running anything, which is what has to be known before
// Driver::setRenderAhead is of use. Lines that do not parse are passed over and their messages
// dropped, as Driver::run reports them when it gets there. True means that a shot is written in
// the script, not that it will be reached: one after a quit counts too.
bool scriptTakesShots(const std::string& script) {
    std::istringstream in(script);
    std::string text;
    std::string ignored;
    for (int line = 1; std::getline(in, text); ++line) {
        Command command;
        if (parseCommand(text, line, command, ignored) && command.verb == Command::Verb::Shot) return true;
    }
    return false;
}

}  // namespace lanes::headless
