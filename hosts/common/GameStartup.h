// Start-up and shut-down steps that every C++ host takes the same way, around the game's own
// start-up in GameApplication: where the files go, the launch itself, and leaving vela's
// singletons as a fresh process finds them.
#pragma once

#include <string>

namespace vela {
class Application;
}

namespace lanes::host {

// The settings store's file inside the data directory; the same for every host, so that one
// data directory can be used by any of them.
constexpr const char* kSettingsFileName = "settings.txt";

// "WIDTHxHEIGHT" in pixels, each 1 to 16384.
bool parseFrameSize(const std::string& text, int& width, int& height);

// The folder holding iphone/, ipad/ and ipadhd/: the one built beside the program (found from
// the running executable), else the one this build wrote. "" when neither exists.
std::string findBuiltAssets();

// Points vela's resource root at `assetsDir` and its writable path and settings file into
// `dataDir`, which is made when missing. False with a message when either is unusable.
bool useGameFiles(const std::string& assetsDir, const std::string& dataDir, std::string& error);

// Launch finished, then the level editor's entry when asked. The host has asked the application
// for its context attributes and set up the view before. False with a message when no scene runs.
bool launchGame(vela::Application& app, bool editor, std::string& error);

// Drops scenes, sounds, the host cipher, settings and file paths, and drains the pool.
void shutDownGame();

// The process's peak resident memory in MiB (0 where the system does not say).
double peakMemoryMiB();

}  // namespace lanes::host
