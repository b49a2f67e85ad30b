// Command-line options of lanes-headless.
#pragma once

#include <string>

namespace lanes::headless {

enum class Answer { Now, NextFrame, Never };

struct Options {
    int frameWidth = 640;
    int frameHeight = 1136;
    std::string dataDir;    // "" : a fresh temporary directory, removed at exit
    std::string assetsDir;  // "" : the assets built beside this program
    Answer answer = Answer::Now;
    std::string scriptPath = "-";  // "-" : standard input
    std::string logPath;           // "" : standard error
    bool editor = false;
    std::string levelCode;  // --level: a level code to play after the launch
    bool help = false;
};

// False with a message naming the bad option or value.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);
std::string usageText();

}  // namespace lanes::headless
