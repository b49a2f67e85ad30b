// The headless host: no window, a virtual frame of a given size, a virtual clock of exact
// 1/60 s steps, the silent audio backend, the host cipher, files in a data directory, and a
// script of input. Screenshots are rendered offscreen with the GL renderer, which is made on
// the first shot so that scripts without shots need no GL at all.
#pragma once

#include <chrono>
#include <cstdio>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "hosts/headless/Options.h"
#include "hosts/headless/Script.h"
#include "vela/audio/SilentAudioBackend.h"
#include "vela/platform/GLView.h"

namespace vela {
class Application;
class GLRenderer;
class OffscreenTarget;
}  // namespace vela

namespace lanes::headless {

class Driver {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    // Frames a `frame` command waits for the game to take it (a level's finish is 2.5 s).
    static constexpr long kLongestFrameWait = 600;

    explicit Driver(const Options& options);
    // Restores vela's singletons and the log, and removes a temporary data directory.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Log, data directory, files, settings, audio, the host cipher and the view.
    bool prepare(std::string& error);
    // The application's start-up: context attributes, then launch finished, then the level
    // editor's entry when the options ask for it.
    bool launch(vela::Application& app, std::string& error);
    // For scripts known to take shots: the offscreen context is made on a second thread while
    // the game launches (making it is the slowest part of the first shot). Call before launch.
    void setRenderAhead(bool on) { _renderAhead = on; }

    // Runs the script line by line until its end, `quit`, or the game ending itself.
    // False with "line N: ..." on the first bad or failing line.
    bool run(std::istream& script, std::ostream& out, std::string& error);
    bool execute(const Command& command, std::ostream& out, std::string& error);

    void advanceFrames(long frames);
    // Frames a wait of `seconds` takes: whole frames, never less than the time asked.
    static long framesFor(double seconds);

    // Renders the current scene offscreen; false with a reason when GL is unavailable.
    bool renderFrame(std::string& error);
    bool writeShot(const std::string& path, std::string& error);

    const std::string& getDataDir() const { return _dataDir; }
    unsigned long getFrameCount() const { return _frames; }
    bool isFingerDown(int finger = 0) const { return _fingersDown[finger]; }
    // Milliseconds from the driver's creation to the first frame rendered, or -1.
    double getFirstFrameMilliseconds() const { return _firstFrameMs; }
    // One line for the log: frames run, first frame, peak memory.
    std::string getStatsLine() const;

  private:
    // The running scene's dump, then the frame counts.
    bool dump(std::ostream& out) const;
    bool runLines(std::istream& script, std::ostream& out, std::string& error);
    bool touch(Command::Verb verb, float x, float y, int finger, std::string& error);
    bool ensureRenderer(std::string& error);
    // Makes the target and the renderer on this thread; false with a reason.
    bool makeRenderer(std::string& error);

    Options _options;
    std::chrono::steady_clock::time_point _created;
    std::string _dataDir;
    bool _removeDataDir = false;
    std::FILE* _logFile = nullptr;
    vela::SilentAudioBackend _audio;
    std::unique_ptr<vela::OffscreenTarget> _target;
    std::unique_ptr<vela::GLRenderer> _renderer;
    bool _renderAhead = false;
    std::thread _renderAheadThread;
    bool _renderAheadOk = false;
    std::string _renderAheadError;
    bool _fingersDown[kMaxFinger + 1] = {};
    bool _inBackground = false;  // between `background` and `foreground`: no touches reach the game
    unsigned long _frames = 0;
    double _firstFrameMs = -1.0;
};

}  // namespace lanes::headless
