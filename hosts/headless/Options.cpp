/*
 * Fills an Options from the command line and supplies the help text. The reading itself goes
 * through host::parseHostOptions, which is handed the fields for help, editor, frame size and data
 * directory, plus a callback for the options handled here. For one option name the callback
 * answers Taken, Refused or Unknown. The help text is written by hand, so a change to the
 * callback, to a default in Options or to the commands in Script.cpp has to be repeated there.
 */
#include "hosts/headless/Options.h"

#include "hosts/common/HostOptions.h"

namespace lanes::headless {

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    // Filled by position, so the order has to match the struct's. The last value is the default
    // frame size as text; it agrees with the 640 and 1136 in Options and with the size in
    // usageText.
    const host::SharedOptions shared{options.help,        options.editor,  options.frameWidth,
                                     options.frameHeight, options.dataDir, "640x1136"};
    // Fetches an option's argument through `value` only once the name is known. When `value`
    // returns false the answer is Refused, with no message set here.
    auto own = [&](const std::string& arg, const host::OptionValue& value, std::string& message) {
        std::string v;
        if (arg == "--assets") {
            if (!value(options.assetsDir)) return host::OptionRead::Refused;
        } else if (arg == "--answer") {
            // Read into a local first, so a wrong word leaves options.answer as it was.
            if (!value(v)) return host::OptionRead::Refused;
            if (v == "now") {
                options.answer = Answer::Now;
            } else if (v == "next-frame") {
                options.answer = Answer::NextFrame;
            } else if (v == "never") {
                options.answer = Answer::Never;
            } else {
                message = "--answer is now, next-frame or never, not '" + v + "'";
                return host::OptionRead::Refused;
            }
        } else if (arg == "--level") {
            if (!value(options.levelCode)) return host::OptionRead::Refused;
            // An empty code has to be refused here: Driver::launch takes an empty levelCode to
            // mean that no level was asked for, and would start the usual game without a word.
            if (options.levelCode.empty()) {
                message = "--level needs a level code";
                return host::OptionRead::Refused;
            }
        } else if (arg == "--script") {
            if (!value(options.scriptPath)) return host::OptionRead::Refused;
        } else if (arg == "--log") {
            if (!value(options.logPath)) return host::OptionRead::Refused;
        } else {
            return host::OptionRead::Unknown;
        }
        return host::OptionRead::Taken;
    };
    return host::parseHostOptions(argc, argv, shared, own, error);
}

std::string usageText() {
    // A raw string: line breaks and indentation are printed as they stand, and a closing
    // parenthesis directly followed by a double quote would end it early. The key names repeat
    // kKeyNames by hand.
    return R"(Usage: lanes-headless [options]
Runs the game with no window on a virtual frame and a virtual clock of exact 1/60 s steps,
reading a script of commands, one per line ('#' starts a comment line):
  wait SECONDS          advance the clock (whole frames, at least SECONDS)
  tap X Y               finger 0 down and up at X Y (frame pixels, origin top-left)
  down X Y [ID] | move X Y [ID] | up X Y [ID]
                        one touch event each of finger ID (0 to 9, default 0), then one frame;
                        while one finger is held, the game ignores the others
  tap-node NAME         tap the centre of the first visible node called NAME
  key NAME              one key pressed and released, then one frame; NAME is one of
                        Escape, Backspace, Enter, Space, Tab, Shift+Tab, Left, Right, Up,
                        Down, PageUp, PageDown, Ctrl+Z, U, R, H, M
  wheel DY              the mouse wheel turned by DY notches (negative: toward the player),
                        then one frame
  background            the app goes to the background (the frame loop stops)
  foreground            and comes back
  frame WxH             the frame changes size, as a turned screen or a resized window,
                        then one frame
  shot FILE.png         the frame as a PNG image, rendered offscreen
  dump [FILE]           the running scene's nodes as JSON lines (standard output without FILE)
  quit                  stop here (the end of the script does the same)
Options:
  --frame WxH           frame size in pixels (default 640x1136)
  --data DIR            writable directory with the progress and the settings
                        (default: a fresh temporary directory, removed at exit)
  --assets DIR          the folder holding iphone/, ipad/ and ipadhd/ (default: the build's assets)
  --answer now|next-frame|never
                        when the host cipher answers (default now)
  --script FILE         the script ('-' for standard input, the default)
  --log FILE            the game's log (default standard error)
  --editor              start in the level editor
  --level CODE          play the level of a level code (outside the progress; a bad code
                        is named on one line and the game starts as usual)
  --help                this text
A script error names its line and exits with status 1; bad options exit with status 2.
)";
}

}  // namespace lanes::headless
