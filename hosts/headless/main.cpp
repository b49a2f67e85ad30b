// lanes-headless: the game with no window, driven by a script. See --help and the README.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "game/app/GameApplication.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Options.h"
#include "hosts/headless/Script.h"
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

    // Standard input is read line by line as it comes, so that a tool can answer each dump; a
    // script file is read whole, and one that takes shots gets its GL context made early.
    std::istringstream scriptText;
    std::istream* script = &std::cin;
    bool takesShots = false;
    if (options.scriptPath != "-") {
        std::ifstream file(options.scriptPath, std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        if (!file) {
            std::fprintf(stderr, "lanes-headless: cannot read the script %s\n", options.scriptPath.c_str());
            return 2;
        }
        scriptText.str(content.str());
        script = &scriptText;
        takesShots = scriptTakesShots(content.str());
    }

    Driver driver(options);
    driver.setRenderAhead(takesShots);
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
