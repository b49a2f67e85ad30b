// lanes-headless: the game with no window, driven by a script. See --help and the README.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "game/app/EditorEntry.h"
#include "game/app/GameApplication.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Options.h"
#include "vela/base/Log.h"

int main(int argc, char** argv) {
    using namespace lanes::headless;
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "lanes-headless: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }

    std::ifstream scriptFile;
    std::istream* script = &std::cin;
    if (options.scriptPath != "-") {
        scriptFile.open(options.scriptPath);
        if (!scriptFile) {
            std::fprintf(stderr, "lanes-headless: cannot read the script %s\n", options.scriptPath.c_str());
            return 2;
        }
        script = &scriptFile;
    }

    Driver driver(options);
    if (!driver.prepare(error)) {
        std::fprintf(stderr, "lanes-headless: %s\n", error.c_str());
        return 3;
    }
    // As the platform does when it loads the game: one application object for the whole run.
    struct AppHolder {
        GameApplication* app = GameApplication::createInstance();
        ~AppHolder() { GameApplication::destroyInstance(); }
    } holder;
    if (!driver.launch(*holder.app, error)) {
        std::fprintf(stderr, "lanes-headless: %s\n", error.c_str());
        return 3;
    }
    if (options.editor && !startEditorEntry()) {
        std::fprintf(stderr, "lanes-headless: the level editor could not be opened\n");
        return 3;
    }
    const bool ok = driver.run(*script, std::cout, error);
    std::cout.flush();
    vela::log("%s", driver.getStatsLine().c_str());
    if (!ok) {
        std::fprintf(stderr, "lanes-headless: %s%s\n",
                     options.scriptPath == "-" ? "" : (options.scriptPath + ", ").c_str(), error.c_str());
        return 1;
    }
    return 0;
}
