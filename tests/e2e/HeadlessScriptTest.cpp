// The headless driver's script lines and command-line options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/Options.h"
#include "hosts/headless/Script.h"

namespace lanes::headless {
namespace {

using Verb = Command::Verb;

// Each row gives the value expected in every field, including those the command does not use. A
// blank or comment line therefore has to parse successfully as Verb::None with zeros and an empty
// argument, and a wait must leave x, y and finger at 0.
TEST(HeadlessScript, CommandsParse) {
    struct Case {
        const char* text;
        Verb verb;
        double seconds;
        float x, y;
        const char* argument;
        // Last and with a default, so rows for commands without a finger can leave it out. "down 1
        // 2" expects finger 0, while "down 1 2 1" expects 1.
        int finger = 0;
    };
    // Several rows sit on the edge of what is accepted: 86400 seconds passes here and 86400.1 is
    // refused below, as are finger 9 and finger 10. A trailing carriage return is dropped, so
    // scripts with Windows line ends work. A node name or path runs to the end of the line, inner
    // spaces included, and a frame's width and height land in x and y.
    const Case cases[] = {
        {"", Verb::None, 0, 0, 0, ""},
        {"   # a comment", Verb::None, 0, 0, 0, ""},
        {"wait 0.5", Verb::Wait, 0.5, 0, 0, ""},
        {"wait 2\r", Verb::Wait, 2, 0, 0, ""},
        {"wait 86400", Verb::Wait, 86400, 0, 0, ""},
        {"  tap 10 20.5  ", Verb::Tap, 0, 10, 20.5f, ""},
        {"down 1 2", Verb::Down, 0, 1, 2, ""},
        {"move -3 4", Verb::Move, 0, -3, 4, ""},
        {"up 5 6", Verb::Up, 0, 5, 6, ""},
        {"down 1 2 1", Verb::Down, 0, 1, 2, "", 1},
        {"move 3 4 9", Verb::Move, 0, 3, 4, "", 9},
        {"up 5 6 0", Verb::Up, 0, 5, 6, "", 0},
        {"tap-node tileSprites[5]", Verb::TapNode, 0, 0, 0, "tileSprites[5]"},
        {"tap-node Play Button", Verb::TapNode, 0, 0, 0, "Play Button"},
        {"background", Verb::Background, 0, 0, 0, ""},
        {"foreground", Verb::Foreground, 0, 0, 0, ""},
        {"frame 1920x1080", Verb::Frame, 0, 1920, 1080, ""},
        {"shot out dir/play.png", Verb::Shot, 0, 0, 0, "out dir/play.png"},
        {"dump", Verb::Dump, 0, 0, 0, ""},
        {"dump scene.jsonl", Verb::Dump, 0, 0, 0, "scene.jsonl"},
        {"quit", Verb::Quit, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a value left by an earlier command cannot make a later row pass.
        Command command;
        std::string error;
        ASSERT_TRUE(parseCommand(c.text, 7, command, error)) << c.text << ": " << error;
        EXPECT_EQ(command.verb, c.verb) << c.text;
        EXPECT_EQ(command.line, 7);
        EXPECT_DOUBLE_EQ(command.seconds, c.seconds) << c.text;
        EXPECT_FLOAT_EQ(command.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(command.y, c.y) << c.text;
        EXPECT_EQ(command.argument, c.argument) << c.text;
        EXPECT_EQ(command.finger, c.finger) << c.text;
    }
}

// Missing, surplus and malformed arguments are all refused, and verbs are case-sensitive.
// Coordinates have a tighter limit than float itself: 1e39 would overflow a float, but -3e38 fits
// in one and 100001 is a modest number, yet both are refused too.
TEST(HeadlessScript, BadLinesNameTheirLine) {
    const char* bad[] = {"wait", "wait soon", "wait -1", "wait 1 2", "wait nan", "tap 10", "tap 10 twenty",
                         "tap 1 2 3", "down", "tap-node", "shot", "quit now", "background 1", "jump 1 2",
                         "Wait 1", "wait 1e999", "down 1 2 10", "up 1 2 -1", "move 1 2 1.5", "down 1 2 one",
                         "down 1 2 3 4", "up 1e39 2", "tap 1 -3e38", "move 100001 0",
                         // More frames than a day's, or than a count can hold.
                         "wait 86400.1", "wait 1e17",     "wait 1e300",   "wait inf",     "wait -0.5",
                         // A frame is WIDTHxHEIGHT, each 1 to 16384.
                         "frame",        "frame 640",     "frame 0x480",  "frame 640x",   "frame 20000x10",
                         "frame 640 480", "frame -640x480"};
    for (const char* text : bad) {
        Command command;
        std::string error;
        EXPECT_FALSE(parseCommand(text, 12, command, error)) << text;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the line number passed in.
        EXPECT_EQ(error.rfind("line 12: ", 0), 0u) << text << " -> " << error;
    }
}

TEST(HeadlessScript, KeysAndTheWheel) {
    struct Case {
        const char* text;
        vela::KeyCode key;
        int modifiers;
    };
    // A modifier is written as a prefix and reported apart from the key: Shift+Tab gives the same
    // key code as Tab, with SHIFT in modifiers. Plain keys must report 0 there.
    const Case keys[] = {
        {"key Escape", vela::KeyCode::ESCAPE, 0},
        {"key Backspace", vela::KeyCode::BACKSPACE, 0},
        {"key Enter", vela::KeyCode::ENTER, 0},
        {"key Space", vela::KeyCode::SPACE, 0},
        {"key Tab", vela::KeyCode::TAB, 0},
        {"key Shift+Tab", vela::KeyCode::TAB, vela::KeyModifier::SHIFT},
        {"key Left", vela::KeyCode::LEFT, 0},
        {"key Right", vela::KeyCode::RIGHT, 0},
        {"key Up", vela::KeyCode::UP, 0},
        {"key Down", vela::KeyCode::DOWN, 0},
        {"key PageUp", vela::KeyCode::PAGE_UP, 0},
        {"key PageDown", vela::KeyCode::PAGE_DOWN, 0},
        {"key Ctrl+Z", vela::KeyCode::Z, vela::KeyModifier::CTRL},
        {"key U", vela::KeyCode::U, 0},
        {"key R", vela::KeyCode::R, 0},
        {"key H", vela::KeyCode::H, 0},
        {"  key M  ", vela::KeyCode::M, 0},
    };
    for (const Case& c : keys) {
        Command command;
        std::string error;
        ASSERT_TRUE(parseCommand(c.text, 1, command, error)) << c.text << ": " << error;
        EXPECT_EQ(command.verb, Verb::Key) << c.text;
        EXPECT_EQ(command.key, c.key) << c.text;
        EXPECT_EQ(command.modifiers, c.modifiers) << c.text;
    }
    // The sign and fraction of the notches are kept. The refused lines further down mark the
    // limits: 0 and 1001 notches are both errors.
    for (const auto& [text, notches] : std::vector<std::pair<const char*, float>>{
             {"wheel -1", -1.0f}, {"wheel 3", 3.0f}, {"wheel 0.5", 0.5f}}) {
        Command command;
        std::string error;
        ASSERT_TRUE(parseCommand(text, 1, command, error)) << text << ": " << error;
        EXPECT_EQ(command.verb, Verb::Wheel);
        EXPECT_FLOAT_EQ(command.notches, notches);
    }
    // Names are exact; a bad one is told the names there are.
    for (const char* text : {"key", "key escape", "key Ctrl+z", "key Tab Tab", "key Q", "wheel", "wheel 0",
                             "wheel up", "wheel 1001", "wheel nan"}) {
        Command command;
        std::string error;
        EXPECT_FALSE(parseCommand(text, 4, command, error)) << text;
        EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << error;
    }
    Command command;
    std::string error;
    // The result is ignored because only the message matters here: a near miss such as Esc must be
    // answered with the list that contains Escape.
    parseCommand("key Esc", 4, command, error);
    EXPECT_NE(error.find("Escape, Backspace, Enter"), std::string::npos) << error;
}

// Only a shot command with a path counts, indented or not. The word in a comment, inside another
// command's file name, or alone without a path must not make the script count as taking shots.
TEST(HeadlessScript, ShotsAreFoundBeforeTheRun) {
    EXPECT_TRUE(scriptTakesShots("wait 1\n  shot a.png\n"));
    EXPECT_FALSE(scriptTakesShots("wait 1\n# shot a.png\ndump shots.txt\nshot\n"));
}

// A list the reader writes in its messages, "a, b, c", as its items.
std::vector<std::string> listed(const std::string& list) {
    std::vector<std::string> items;
    // For "a, b" the first separator is at 1, giving "a" and a next start of 3. No separator
    // follows, so the item "b" runs to the end and start becomes 6, which ends the loop. An empty
    // list gives no items.
    for (size_t start = 0; start < list.size();) {
        // find returns npos, the largest size_t, when no separator is left; min turns that into
        // the end of the string.
        const size_t end = std::min(list.find(", ", start), list.size());
        items.push_back(list.substr(start, end - start));
        start = end + 2;
    }
    return items;
}

// --help lists every command the script reader takes (those its error for an unknown command
// names) and every key name it knows.
TEST(HeadlessScript, TheHelpNamesEveryCommandAndKey) {
    Command command;
    std::string error;
    // The refusal is needed for its message, whose parenthesised list is the source of the command
    // names. A command added to that list but not to the help then fails here without this test
    // being edited.
    ASSERT_FALSE(parseCommand("no-such-command", 1, command, error));
    const size_t open = error.find('(');
    ASSERT_NE(open, std::string::npos) << error;
    const std::string help = usageText();
    // Takes the text strictly between the parentheses: in "(a, b)" they are at 0 and 5, so the
    // length is 5 - 0 - 1 = 4.
    for (const std::string& verb : listed(error.substr(open + 1, error.find(')') - open - 1))) {
        // The name must begin a help entry or follow a bar, and end with a space. Without the
        // space, the entry for tap-node would also satisfy the check for tap.
        EXPECT_TRUE(help.find("\n  " + verb + " ") != std::string::npos ||
                    help.find("| " + verb + " ") != std::string::npos)
            << verb;
    }
    for (const std::string& key : listed(keyNames())) EXPECT_NE(help.find(key), std::string::npos) << key;
}

TEST(HeadlessOptions, DefaultsAndValues) {
    Options defaults;
    std::string error;
    // Element 0 is the program name, as in main, so a count of 1 means no options at all.
    const char* none[] = {"lanes-headless"};
    ASSERT_TRUE(parseOptions(1, none, defaults, error));
    EXPECT_EQ(defaults.frameWidth, 640);
    EXPECT_EQ(defaults.frameHeight, 1136);
    EXPECT_EQ(defaults.answer, Answer::Now);
    EXPECT_EQ(defaults.scriptPath, "-");
    EXPECT_TRUE(defaults.dataDir.empty());

    // The array has no closing null pointer, unlike main's argv, so the parser must stop by the
    // count. --editor takes no value: if it swallowed the next word, --assets would be lost and
    // assetsDir would not match.
    const char* all[] = {"lanes-headless", "--frame",    "1080x1920", "--data",      "/tmp/d",
                         "--answer",       "next-frame", "--script",  "s.txt",       "--log",
                         "l.txt",          "--editor",   "--assets",  "/opt/assets", "--help"};
    Options options;
    ASSERT_TRUE(parseOptions(static_cast<int>(std::size(all)), all, options, error)) << error;
    EXPECT_EQ(options.frameWidth, 1080);
    EXPECT_EQ(options.frameHeight, 1920);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.answer, Answer::NextFrame);
    EXPECT_EQ(options.scriptPath, "s.txt");
    EXPECT_EQ(options.logPath, "l.txt");
    EXPECT_EQ(options.assetsDir, "/opt/assets");
    EXPECT_TRUE(options.editor);
    EXPECT_TRUE(options.help);
}

// Covers a value that is missing, incomplete, zero or not a number, an unknown word for --answer
// and an unknown option. Each must also leave a message, since a bare refusal would tell the user
// nothing.
TEST(HeadlessOptions, BadOptionsAreRefused) {
    const std::vector<std::vector<const char*>> bad = {
        {"--frame", "640"}, {"--frame", "0x100"},  {"--frame", "x100"}, {"--frame", "64ox100"},
        {"--frame"},        {"--answer", "later"}, {"--data", ""},      {"--bogus"},
    };
    for (const auto& args : bad) {
        std::vector<const char*> argv = {"lanes-headless"};
        argv.insert(argv.end(), args.begin(), args.end());
        Options options;
        std::string error;
        EXPECT_FALSE(parseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace lanes::headless
