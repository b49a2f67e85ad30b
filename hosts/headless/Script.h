// The headless driver's script: one command per line, '#' starts a comment.
//   wait SECONDS | tap X Y | down X Y [ID] | move X Y [ID] | up X Y [ID] | tap-node NAME
//   key NAME | wheel NOTCHES | background | foreground | frame WxH | shot FILE.png | dump [FILE] | quit
// Coordinates are frame pixels, origin top-left. ID is a finger number (default 0), so that a
// script can hold several fingers; tap is always finger 0.
#pragma once

#include <string>

#include "vela/event/KeyCode.h"

namespace lanes::headless {

struct Command {
    enum class Verb {
        None,
        Wait,
        Tap,
        Down,
        Move,
        Up,
        TapNode,
        Key,
        Wheel,
        Background,
        Foreground,
        Frame,
        Shot,
        Dump,
        Quit
    };
    Verb verb = Verb::None;  // None: a blank or comment line
    int line = 0;
    double seconds = 0.0;
    float x = 0.0f;  // a touch's point; a frame's width and height
    float y = 0.0f;
    int finger = 0;
    std::string argument;                     // node name or file name
    vela::KeyCode key = vela::KeyCode::NONE;  // key: the key and the modifiers held with it
    int modifiers = 0;
    float notches = 0.0f;  // wheel: positive away from the player, negative toward
};

// The names `key` takes, as "Escape", "Shift+Tab", "Ctrl+Z", joined by ", ".
std::string keyNames();

// Parses one line (without its newline). False with a message such as
// "line 3: wait needs a number of seconds, got 'soon'" when the line is not a command.
// Finger numbers a script may use: 0 to kMaxFinger.
constexpr int kMaxFinger = 9;

bool parseCommand(const std::string& text, int line, Command& out, std::string& error);

// Whether a whole script holds a shot command (bad lines are left for the run to report).
bool scriptTakesShots(const std::string& script);

}  // namespace lanes::headless
