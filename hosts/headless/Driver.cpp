#include "hosts/headless/Driver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "hosts/common/GameHost.h"
#include "hosts/common/HostCipher.h"
#include "vela/2d/Scene.h"
#include "vela/audio/AudioEngine.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/gl/GLRenderer.h"
#include "vela/gl/OffscreenTarget.h"
#include "vela/image/PngWriter.h"

namespace lanes::headless {

namespace fs = std::filesystem;

namespace {

#ifndef LANES_ASSETS_DIR
// Only a fallback for builds that do not define the macro; a folder given in the options takes its
// place in prepare.
#define LANES_ASSETS_DIR ""
#endif

// Now leaves the switch instead of returning inside it, so there is a return on every path and a
// value outside the three cases also gives Immediate.
host::AnswerTiming timingFor(Answer answer) {
    switch (answer) {
        case Answer::NextFrame:
            return host::AnswerTiming::NextFrame;
        case Answer::Never:
            return host::AnswerTiming::Never;
        case Answer::Now:
            break;
    }
    return host::AnswerTiming::Immediate;
}

}  // namespace

Driver::Driver(const Options& options) : _options(options), _created(std::chrono::steady_clock::now()) {}

// The order matters. The thread is joined first because it writes _target and _renderer, and
// because destroying a joinable std::thread ends the process. The context is made current because
// the thread may have released it, and GL deletions act on the current context. The sink is
// cleared before fclose because it holds the raw FILE pointer.
Driver::~Driver() {
    if (_renderAheadThread.joinable()) _renderAheadThread.join();
    if (_target) _target->makeCurrent();
    _renderer.reset();  // its GL objects go while the target's context still exists
    _target.reset();
    host::shutDownGame();
    vela::setLogSink({});
    if (_logFile) std::fclose(_logFile);
    // Set only after mkdtemp has succeeded, so a directory named in the options is not deleted.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (_removeDataDir) {
        std::error_code ignored;
        fs::remove_all(_dataDir, ignored);
    }
}

// The log comes first so that the later steps can already write to it. A false return leaves
// whatever was opened or made so far for the destructor to release.
bool Driver::prepare(std::string& error) {
    if (!_options.logPath.empty()) {
        _logFile = std::fopen(_options.logPath.c_str(), "w");
        if (!_logFile) {
            error = "cannot open the log file " + _options.logPath;
            return false;
        }
        std::FILE* file = _logFile;
        // Flushed line by line so that the log is whole even if the game crashes.
        // One log call is one line, as on the platform's own log, whether or not the text ends in "\n".
        vela::setLogSink([file](const std::string& line) {
            std::fputs(line.c_str(), file);
            if (line.empty() || line.back() != '\n') std::fputc('\n', file);
            std::fflush(file);
        });
    }

    std::error_code ec;
    if (_options.dataDir.empty()) {
        // mkdtemp replaces the six X's in place, so the pattern is a writable string and
        // afterwards holds the real path. The error from temp_directory_path is tested first,
        // before a directory is made.
        std::string pattern = (fs::temp_directory_path(ec) / "lanes-headless-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) {
            error = "cannot make a temporary data directory";
            return false;
        }
        _dataDir = pattern;
        _removeDataDir = true;
    } else {
        // Made absolute so that a later change of working directory does not move it: from /work,
        // "run/../data" becomes /work/data.
        _dataDir = fs::absolute(_options.dataDir, ec).lexically_normal().string();
    }

    const std::string assets =
        _options.assetsDir.empty() ? std::string(LANES_ASSETS_DIR) : _options.assetsDir;
    if (!host::useGameFiles(assets, _dataDir, error)) return false;
    // The engine is given the address of a member, so this driver has to live as long as the
    // backend is in use.
    vela::AudioEngine::setBackend(&_audio);
    host::installHostCipher(timingFor(_options.answer));
    return true;
}

bool Driver::launch(vela::Application& app, std::string& error) {
    host::prepareGame(app, _options.frameWidth, _options.frameHeight);
    if (_renderAhead && !_renderer && !_renderAheadThread.joinable()) {
        // Only GL calls on its own new context: nothing the game touches while it launches.
        _renderAheadThread = std::thread([this] {
            _renderAheadOk = makeRenderer(_renderAheadError);
            if (_target) _target->releaseCurrent();
        });
    }
    if (!host::launchGame(app, _options.editor, error)) return false;
    std::string why;
    // A bad code opens nothing: the game plays on as it started, and says why once.
    if (!_options.levelCode.empty() && !host::playLevelCode(_options.levelCode, why))
        std::fprintf(stderr, "lanes-headless: --level: %s\n", why.c_str());
    return true;
}

// Rounds up to whole frames: 0.51 s is 30.6 frames and gives 31, while 0 s gives 0.
long Driver::framesFor(double seconds) {
    // The epsilon keeps "wait 0.5" at 30 frames despite 0.5 * 60 rounding up in binary.
    return static_cast<long>(std::ceil(seconds * 60.0 - 1e-6));
}

// Stops early once the game has ended, so _frames counts the steps really made, not those asked
// for. A zero or negative count does nothing.
void Driver::advanceFrames(long frames) {
    for (long i = 0; i < frames && !host::gameEnded(); ++i) {
        host::stepGame(kFrameTime);
        ++_frames;
    }
}

// Delivers one event, then steps one frame. _fingersDown enforces the order down, moves, up for
// each finger; a refused event changes no flag and takes no frame. A point outside the frame is
// logged but not refused: at a width of 640, x = 639.5 is inside and x = 640 is outside.
bool Driver::touch(Command::Verb verb, float x, float y, int finger, std::string& error) {
    if (x < 0 || y < 0 || x >= _options.frameWidth || y >= _options.frameHeight) {
        vela::log("lanes-headless: touch at %.1f %.1f is outside the %dx%d frame\n", x, y,
                  _options.frameWidth, _options.frameHeight);
    }
    if (_inBackground) {
        // A device hands no touches to an app in the background; the script's touch only takes its frame.
        vela::log("lanes-headless: touch at %.1f %.1f not delivered, the game is in the background\n", x, y);
        advanceFrames(1);
        return true;
    }
    // The background case has returned by now without touching this flag, so a down sent in the
    // background holds no finger, and an up for it after "foreground" is refused.
    bool& down = _fingersDown[finger];
    const std::string which = "finger " + std::to_string(finger);
    switch (verb) {
        case Command::Verb::Down:
            if (down) {
                error = "down while " + which + " is already down";
                return false;
            }
            host::touchGame(host::TouchPhase::Began, finger, x, y);
            down = true;
            break;
        case Command::Verb::Move:
            if (!down) {
                error = "move without " + which + " down";
                return false;
            }
            host::touchGame(host::TouchPhase::Moved, finger, x, y);
            break;
        case Command::Verb::Up:
            if (!down) {
                error = "up without " + which + " down";
                return false;
            }
            host::touchGame(host::TouchPhase::Ended, finger, x, y);
            down = false;
            break;
        default:
            return false;
    }
    // Each event gets a step of its own, so the down and up of a tap fall in different frames and
    // a tap takes two.
    advanceFrames(1);
    return true;
}

bool Driver::execute(const Command& command, std::ostream& out, std::string& error) {
    vela::Director* director = vela::Director::getInstance();
    std::string reason;
    auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(command.line) + ": " + message;
        return false;
    };
    switch (command.verb) {
        case Command::Verb::None:
        case Command::Verb::Quit:
            return true;
        case Command::Verb::Wait:
            advanceFrames(framesFor(command.seconds));
            return true;
        case Command::Verb::Down:
        case Command::Verb::Move:
        case Command::Verb::Up:
            if (!touch(command.verb, command.x, command.y, command.finger, reason)) return fail(reason);
            return true;
        case Command::Verb::Tap:
            if (!touch(Command::Verb::Down, command.x, command.y, 0, reason) ||
                !touch(Command::Verb::Up, command.x, command.y, 0, reason)) {
                return fail("tap: " + reason);
            }
            return true;
        case Command::Verb::TapNode: {
            vela::Scene* scene = director->getRunningScene();
            const vela::Node* node = scene ? host::findVisibleNode(*scene, command.argument) : nullptr;
            if (!node) return fail("no visible node called '" + command.argument + "'");
            const vela::Rect rect = host::screenMapping().toScreen(node->getWorldBoundingBox());
            const float x = rect.getMidX();
            const float y = rect.getMidY();
            if (!touch(Command::Verb::Down, x, y, 0, reason) || !touch(Command::Verb::Up, x, y, 0, reason)) {
                return fail("tap-node: " + reason);
            }
            return true;
        }
        case Command::Verb::Key:
        case Command::Verb::Wheel:
            if (_inBackground) {
                vela::log("lanes-headless: %s not delivered, the game is in the background\n",
                          command.verb == Command::Verb::Key ? "key" : "wheel");
            } else if (command.verb == Command::Verb::Key) {
                host::keyGame(command.key, command.modifiers, true);
                host::keyGame(command.key, command.modifiers, false);
            } else {
                host::wheelGame(command.notches);
            }
            advanceFrames(1);
            return true;
        case Command::Verb::Background:
            // As on a device, the fingers held down when the app leaves are lost to it.
            for (int finger = 0; finger <= kMaxFinger; ++finger) {
                if (_fingersDown[finger]) host::touchGame(host::TouchPhase::Cancelled, finger, 0, 0);
                _fingersDown[finger] = false;
            }
            _inBackground = true;
            host::enterBackground();
            return true;
        case Command::Verb::Foreground:
            _inBackground = false;
            host::enterForeground();
            return true;
        case Command::Verb::Frame: {
            // A turned screen: taken as soon as the game can (not while a scene is on its way
            // out), as a device hands it over again until it is.
            const int width = static_cast<int>(command.x);
            const int height = static_cast<int>(command.y);
            for (long waited = 0; !host::changeFrameSize(width, height); ++waited) {
                if (waited >= kLongestFrameWait || host::gameEnded())
                    return fail("frame: the game did not take the new frame");
                advanceFrames(1);
            }
            _options.frameWidth = width;
            _options.frameHeight = height;
            if (_target && !_target->resize(width, height, reason)) return fail("frame: " + reason);
            advanceFrames(1);
            return true;
        }
        case Command::Verb::Shot:
            if (!writeShot(command.argument, reason)) return fail(reason);
            return true;
        case Command::Verb::Dump: {
            if (!director->getRunningScene()) return fail("no scene is running");
            if (command.argument.empty()) return dump(out);
            std::ofstream file(command.argument, std::ios::binary | std::ios::trunc);
            if (file) dump(file);
            if (!file) return fail("cannot write the dump to " + command.argument);
            return true;
        }
    }
    return fail("unknown command");
}

bool Driver::dump(std::ostream& out) const {
    if (!host::dumpRunningScene(out)) return false;
    // Its last line: frames drawn and stepped since the start (readers that look for nodes skip
    // a line of another kind).
    out << "{\"name\":\"\",\"kind\":\"Frames\",\"drawn\":" << host::gameFramesDrawn()
        << ",\"stepped\":" << host::gameFramesStepped() << "}\n";
    // A tool reading the answer to its dump waits for this line.
    out.flush();
    return static_cast<bool>(out);
}

// Wraps runLines so that pending answers are delivered on a failed line too, not only at a normal
// end.
bool Driver::run(std::istream& script, std::ostream& out, std::string& error) {
    const bool ok = runLines(script, out, error);
    // A host that answers on its next frame still answers before the app goes away, so a save
    // posted in the script's last frame reaches the progress file.
    host::deliverPendingAnswers();
    return ok;
}

// Every line read is counted from 1, so the number in an error matches the script. Quit is acted
// on here because execute merely accepts it. The game ending itself counts as success and leaves
// the remaining lines unread.
bool Driver::runLines(std::istream& script, std::ostream& out, std::string& error) {
    std::string text;
    for (int line = 1; std::getline(script, text); ++line) {
        Command command;
        if (!parseCommand(text, line, command, error)) return false;
        if (!execute(command, out, error)) return false;
        if (command.verb == Command::Verb::Quit) return true;
        if (host::gameEnded()) {
            vela::log("lanes-headless: the game ended itself at line %d\n", line);
            return true;
        }
    }
    return true;
}

bool Driver::makeRenderer(std::string& error) {
    _target = vela::OffscreenTarget::create(_options.frameWidth, _options.frameHeight,
                                            vela::GLView::getGLContextAttrs(), error);
    if (!_target) return false;
    auto renderer = std::make_unique<vela::GLRenderer>();
    if (!renderer->init(error)) return false;
    _renderer = std::move(renderer);
    return true;
}

bool Driver::ensureRenderer(std::string& error) {
    bool first = false;
    if (_renderAheadThread.joinable()) {
        _renderAheadThread.join();
        if (!_renderAheadOk) {
            error = _renderAheadError;
            return false;
        }
        first = true;
    } else if (!_renderer) {
        if (!makeRenderer(error)) return false;
        first = true;
    }
    if (!_target->makeCurrent()) {
        error = "lost the offscreen GL context";
        return false;
    }
    if (first) {
        vela::log("lanes-headless: rendering offscreen with %s\n", _target->getDescription().c_str());
        // The target keeps what it holds: a shot after the frame last drawn there draws only what
        // changed since (after frames it never saw, the renderer draws the whole frame).
        vela::Director::getInstance()->setBufferKept(true);
    }
    return true;
}

// Draws without stepping the clock, so a shot leaves _frames unchanged.
bool Driver::renderFrame(std::string& error) {
    if (!ensureRenderer(error)) return false;
    vela::Director* director = vela::Director::getInstance();
    director->drawScene();
    _renderer->render(director->getDrawList());
    // Negative until the first frame, so the timing and its extra read-back happen once. The clock
    // is read after the read-back; otherwise it could miss GPU work still queued.
    if (_firstFrameMs < 0) {
        std::vector<uint8_t> pixels;  // reading back waits for the frame to be finished
        _target->readPixels(pixels);
        _firstFrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _created).count();
    }
    return true;
}

bool Driver::writeShot(const std::string& path, std::string& error) {
    if (!renderFrame(error)) return false;
    std::vector<uint8_t> pixels;
    if (!_target->readPixels(pixels)) {
        error = "cannot read the frame back";
        return false;
    }
    // Opaque frames only: a screenshot shows what the screen shows.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return vela::writePng(path, pixels.data(), _options.frameWidth, _options.frameHeight, error);
}

// A non-negative _firstFrameMs means a frame has been drawn and selects the longer text. snprintf
// cuts the line to fit the buffer, terminator included.
std::string Driver::getStatsLine() const {
    char line[200];
    if (_firstFrameMs >= 0) {
        std::snprintf(
            line, sizeof line,
            "lanes-headless: %lu frames, first frame drawn after %.1f ms, %d draw calls in the last "
            "shot, peak memory %.1f MiB\n",
            _frames, _firstFrameMs, _renderer ? _renderer->lastDrawCalls() : 0, host::peakMemoryMiB());
    } else {
        std::snprintf(line, sizeof line, "lanes-headless: %lu frames, none drawn, peak memory %.1f MiB\n",
                      _frames, host::peakMemoryMiB());
    }
    return line;
}

}  // namespace lanes::headless
