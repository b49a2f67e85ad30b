// The seam between a host and the game. What a new host provides, in the order it starts:
//
//  1. Files: a folder with the artwork (iphone/, ipad/, ipadhd/), a writable folder for the
//     progress and a settings file (settings.txt in that folder unless the host keeps it
//     elsewhere); hand them over with useGameFiles().
//  2. Sound: a vela::AudioBackend, set with vela::AudioEngine::setBackend() before the start
//     (the game may start its music while it launches). Sounds that come later than the start
//     (files fetched afterwards, an audio output that opens late): soundsArrived().
//  3. The progress cipher: the "encryptData" and "decryptData" host methods, registered with
//     installCipherMethods(); an answer given inside the call goes through answerNow(), one that
//     comes later through postAnswer(). HostCipher.h is the native hosts' cipher; the browser's
//     speaks the same format. A cipher that answers late deciphers storedProgressText() before
//     the start and answers the game's call for it at once, so the first scene opens on the
//     saved level.
//  4. The start: prepareGame() with the frame size in pixels; then the host's drawing surface,
//     made with vela::GLView::getGLContextAttrs(), and its renderer, given with useRenderer();
//     then launchGame(). The renderer may also come after the launch, before the first frame
//     (it takes the textures loaded so far at once): the browser does so to upload them in a
//     task of their own. A host that opens a given level instead of the saved one calls
//     playLevel() (a whole record) or playLevelAt() (a table level) after the launch.
//  5. The frame: stepGame() once per frame with the real (or, for tests, exact) time since the
//     last; when it says the frame was drawn, the host presents it, otherwise the last picture
//     stays. While gameIsStill() the host may wait for input instead, at most
//     secondsToNextGameEvent(), and then step with the time gone by; redrawGame() when the
//     window's picture was lost (exposed, resized, shown again). Once gameEnded(), the host
//     leaves its loop.
//  6. Input and life cycle: touchGame() for each finger in frame pixels, origin top-left;
//     keyGame() for each key pressed and released (not the system's repeats), wheelGame() for
//     the mouse wheel; enterBackground() and enterForeground() when the app is hidden and shown
//     again.
//  7. The shutdown: shutDownGame(), then the host closes its surface and sound device.
//
// For tests and tools, dumpRunningScene() writes the running scene in the dump format.
// hosts/shot/main.cpp walks the whole list in one file: the shortest complete host.
//
// A host includes this folder, vela, and of the game only game/app (the application object);
// the build's layer check fails on any other game header. What a host needs beyond that is a
// call here.
//
// Everything here runs on the game's main thread, except launchGame(), which may run on a
// second thread while the host opens its window, as long as nothing else touches the game.
#pragma once

#include <ostream>
#include <string>

#include "hosts/common/HostAnswers.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/SceneDump.h"
#include "vela/event/KeyCode.h"

namespace vela {
class Application;
class Renderer;
}  // namespace vela

struct Level;

namespace lanes::host {

// The settings store's file inside the data directory; the same for every host, so that one
// data directory can be used by any of them.
constexpr const char* kSettingsFileName = "settings.txt";

// The folder holding iphone/, ipad/ and ipadhd/: the one built beside the program (found from
// the running executable), else the one this build wrote. "" when neither exists.
std::string findBuiltAssets();

// 1. Points vela's resource root at `assetsDir`, its writable path at `dataDir` (made when
// missing) and its settings store at `settingsPath`, by default kSettingsFileName inside
// `dataDir`. False with a message when a folder is unusable.
// Native hosts also lock the data folder (kLockFileName in it) for as long as the game runs. A
// second game on a locked folder says so in one log line and plays on: its saves merge with what
// the other game saved, so neither loses progress.
bool useGameFiles(const std::string& assetsDir, const std::string& dataDir, std::string& error,
                  const std::string& settingsPath = std::string());
constexpr const char* kLockFileName = "lanes.lock";
// Another game held the data folder's lock when useGameFiles ran.
bool dataFolderShared();

// 4. The application's context attributes, and a view of the frame for the director.
void prepareGame(vela::Application& app, int frameWidth, int frameHeight);
// The renderer that draws each frame the director steps, and that takes every texture to the GPU
// as it loads (those loaded already at once); null for none. On the GL context's thread.
// `keepsBuffer`: what it draws into still holds the last frame when the next comes, so frames
// carry their damage and may be drawn only there (a renderer that sometimes cannot keep it draws
// those frames whole itself, as the desktop window does).
void useRenderer(vela::Renderer* renderer, bool keepsBuffer = false);
// Launch finished, then the level editor's entry when asked. False with a message when no
// scene runs.
bool launchGame(vela::Application& app, bool editor, std::string& error);

// Every sprite sheet of the artwork loaded at launch. The game plays on without a sheet that
// failed (its frames draw nothing, with a log line); a host that must not show such a picture
// (a screenshot) asks.
bool gameArtworkComplete();

// The number of levels in the game's table; playLevelAt() takes 0 .. levelCount() - 1.
int levelCount();
// A play scene on `level` replaces the running scene, without a fade, at the next frame. The
// record is played as the current level (its label, its tutorial and its credit are that
// level's), as the editor's TEST plays a drawn level. False, and nothing changed, when the
// record cannot be played.
bool playLevel(const Level& level);
// Table level `index` becomes the current level, as when the player picks it on the level
// selection, and a play scene on it replaces the running scene as above. False, and nothing
// changed, for an index outside the table.
bool playLevelAt(int index);
// The level of a level code, played outside the progress (solving it opens nothing); what the
// hosts' --level CODE and the page's #level=CODE do. False, with why in one line in `error`, for a bad code.
bool playLevelCode(const std::string& code, std::string& error);
// The level code of endless level n, made now (a test's check that a build makes the same ones).
std::string endlessLevelCode(int n);

// 2. Sounds asked for before their files or the audio output were there can play now: music
// that is on and not playing starts. The settings are left as they are.
void soundsArrived();

// 3. The enciphered progress text stored in the data folder `dataDir`, as the game reads it at
// launch; "" when there is none or it cannot be used.
std::string storedProgressText(const std::string& dataDir);

// 5. Delivers the cipher answers posted since the last frame, then advances the director by
// `seconds`. True when the frame was drawn: something drawn changed (never in the background).
bool stepGame(float seconds);
// Nothing moves and nothing waits to be drawn: frames would change nothing until input comes
// or secondsToNextGameEvent() passes (infinity when nothing is due).
bool gameIsStill();
double secondsToNextGameEvent();
// The next frame draws even if nothing changed.
void redrawGame();
// Frames drawn, and frames stepped in the foreground, since the start.
unsigned gameFramesDrawn();
unsigned gameFramesStepped();
// The game has asked to quit.
bool gameEnded();
// The game's frame interval in seconds, for a host whose presenting does not wait for the display.
double gameFrameInterval();

// 6. A finger in frame pixels, origin top-left.
enum class TouchPhase { Began, Moved, Ended, Cancelled };
void touchGame(TouchPhase phase, int id, float x, float y);
// A key went down (or up), with the vela::KeyModifier bits of the modifier keys held. Keys the
// game has no code for are left out by the host.
void keyGame(vela::KeyCode key, int modifiers, bool down = true);
// The mouse wheel turned by `notches` (fractions allowed): positive away from the player,
// negative toward the player.
void wheelGame(float notches);
void enterBackground();
void enterForeground();
// A turned or resized screen: the game lays out again for a frame of this size, and the player
// keeps what is on the screen (the board with its moves and undo, Hint Mode, the tutorial step,
// an open pop-up, the level selection's page). False, and nothing done, while a scene switch is
// under way or a scene is on its way out (a solved level); the host asks again at a later
// frame, so that the scene laid out again is the one the player is going to.
bool changeFrameSize(int width, int height);

// The running scene's frame: design points to frame pixels of the director's view.
ScreenMapping screenMapping();
// The running scene as the headless driver's dump writes it; false when none runs.
bool dumpRunningScene(std::ostream& out);
// The same as text, "" without a scene (the browser host keeps C++ streams out of its build).
std::string runningSceneText();

// 7. Drops scenes, sounds, the renderer and the view, the cipher methods and their answers,
// settings and file paths, and drains the pool.
void shutDownGame();

// The process's peak resident memory in MiB (0 where the system does not say).
double peakMemoryMiB();

}  // namespace lanes::host
