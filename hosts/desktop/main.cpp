// lanes: the game in a desktop window. See --help and the README.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/app/GameApplication.h"
#include "hosts/common/GameHost.h"
#include "hosts/common/HostCipher.h"
#include "hosts/desktop/KeyInput.h"
#include "hosts/desktop/MixerAudioBackend.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/Window.h"
#include "vela/audio/AudioEngine.h"
#include "vela/audio/SilentAudioBackend.h"
#include "vela/base/Log.h"
#include "vela/image/PngWriter.h"
#include "vela/platform/GLView.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace lanes;

constexpr int kMouse = 0;

// Mouse and fingers as the director's touches: the mouse is touch 0, fingers get 1, 2, ...
class TouchInput {
  public:
    explicit TouchInput(const desktop::Window& window) : _window(window) {}

    void handle(const SDL_Event& event) {
        using host::TouchPhase;
        float x = 0, y = 0;
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
                if (_mouseDown || !_window.toFrame(event.button.x, event.button.y, x, y)) return;
                _mouseDown = true;
                host::touchGame(TouchPhase::Began, kMouse, x, y);
                return;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return;
                _window.toFrame(event.motion.x, event.motion.y, x, y);
                host::touchGame(TouchPhase::Moved, kMouse, x, y);
                return;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
                if (!_mouseDown) return;
                _mouseDown = false;
                _window.toFrame(event.button.x, event.button.y, x, y);
                host::touchGame(TouchPhase::Ended, kMouse, x, y);
                return;
            case SDL_FINGERDOWN: {
                if (!_window.normalisedToFrame(event.tfinger.x, event.tfinger.y, x, y)) return;
                const int id = _nextFinger++;
                _fingers[event.tfinger.fingerId] = id;
                host::touchGame(TouchPhase::Began, id, x, y);
                return;
            }
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                auto found = _fingers.find(event.tfinger.fingerId);
                if (found == _fingers.end()) return;
                _window.normalisedToFrame(event.tfinger.x, event.tfinger.y, x, y);
                if (event.type == SDL_FINGERMOTION) {
                    host::touchGame(TouchPhase::Moved, found->second, x, y);
                } else {
                    host::touchGame(TouchPhase::Ended, found->second, x, y);
                    _fingers.erase(found);
                }
                return;
            }
            default:
                return;
        }
    }

    // Touches still down when the window goes away or is minimised end as cancelled.
    void cancelAll() {
        if (_mouseDown) host::touchGame(host::TouchPhase::Cancelled, kMouse, 0, 0);
        _mouseDown = false;
        for (const auto& finger : _fingers) host::touchGame(host::TouchPhase::Cancelled, finger.second, 0, 0);
        _fingers.clear();
    }

  private:
    const desktop::Window& _window;
    bool _mouseDown = false;
    std::map<SDL_FingerID, int> _fingers;
    int _nextFinger = 1;
};

// The window's life once the game runs: events in, frames out, until the window closes, the game
// quits, --seconds pass or --frames are shown (the last of them saved by --shot).
class FrameLoop {
  public:
    FrameLoop(const desktop::Options& options, desktop::Window& window, Clock::time_point started)
        : _options(options),
          _window(window),
          _touches(window),
          _started(started),
          _deadline(started + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(options.seconds))) {}

    // The exit status: 0, or 1 when the shot could not be saved.
    int run() {
        Clock::time_point last = Clock::now();
        while (!_quit && !host::gameEnded()) {
            const bool waited = takeEvents();
            if (_quit) break;
            if (_options.seconds > 0 && Clock::now() >= _deadline) break;
            const Clock::time_point now = Clock::now();
            // Real frame time, but a stall (a dragged window, a slow start) is not a leap forward;
            // after a wait the whole wait counts, so that timers come due when they should.
            float dt = std::chrono::duration<float>(now - last).count();
            if (!waited) dt = std::min(dt, 0.1f);
            last = now;
            bool drawn = host::stepGame(dt);
            if (_minimised) {
                last = Clock::now();  // no catching up after a pause
                continue;
            }
            ++_steps;
            const bool lastFrame = _options.frames > 0 && _steps >= _options.frames;
            if (lastFrame && !_options.shotPath.empty()) saveShot(drawn);
            if (drawn) show();
            if (lastFrame) break;
            // Keep to the director's frame rate when the swap does not wait for the display.
            if (!host::gameIsStill()) {
                const auto next = now + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(host::gameFrameInterval()));
                std::this_thread::sleep_until(next);
            }
        }
        return _status;
    }

    long framesShown() const { return _frames; }

  private:
    // While minimised nothing is drawn, and while the game is still nothing would be: wait for
    // an event instead of spinning, no longer than the game's next timer or the deadline. Then
    // every event waiting is handled. True when the loop waited.
    bool takeEvents() {
        bool waited = false;
        int timeoutMs = -1;
        if (_minimised) {
            timeoutMs = 100;
        } else if (host::gameIsStill()) {
            waited = true;
            double seconds = host::secondsToNextGameEvent();
            if (_options.frames > 0) seconds = std::min(seconds, host::gameFrameInterval());
            if (_options.seconds > 0) {
                seconds = std::min(seconds, std::chrono::duration<double>(_deadline - Clock::now()).count());
            }
            if (seconds < 1e6) timeoutMs = std::max(0, static_cast<int>(std::ceil(seconds * 1000.0)));
        }
        SDL_Event event;
        bool have = false;
        if (_minimised || waited) {
            have = timeoutMs < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeoutMs) != 0;
        } else {
            have = SDL_PollEvent(&event) != 0;
        }
        while (have) {
            handle(event);
            have = SDL_PollEvent(&event) != 0;
        }
        return waited;
    }

    void handle(const SDL_Event& event) {
        if (event.type == SDL_QUIT) {
            _quit = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            const auto what = event.window.event;
            if (what == SDL_WINDOWEVENT_CLOSE) {
                _quit = true;
            } else if ((what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_HIDDEN) && !_minimised) {
                _minimised = true;
                _touches.cancelAll();
                host::enterBackground();
            } else if ((what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN ||
                        what == SDL_WINDOWEVENT_EXPOSED) &&
                       _minimised) {
                _minimised = false;
                host::enterForeground();
            }
            // The window's picture may be gone: draw it once more.
            if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED ||
                what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN) {
                host::redrawGame();
            }
        } else if (!desktop::handleKeyInput(event)) {
            _touches.handle(event);
        }
    }

    // The shot is of the screen as it is: the last picture drawn, drawn again if this frame drew
    // none (what the window shows of it is not ours to read).
    void saveShot(bool& drawn) {
        if (!drawn) {
            host::redrawGame();
            drawn = host::stepGame(0.0f);
        }
        std::vector<uint8_t> pixels;
        std::string reason;
        if (!_window.readFrame(pixels) || !vela::writePng(_options.shotPath, pixels.data(), _options.frameWidth,
                                                          _options.frameHeight, reason)) {
            std::fprintf(stderr, "lanes: cannot save the frame to %s %s\n", _options.shotPath.c_str(),
                         reason.c_str());
            _status = 1;
        }
    }

    void show() {
        _window.swap();
        ++_frames;
        if (_firstFrameMs < 0) {
            _firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - _started).count();
            vela::log("lanes: %s; first frame drawn after %.1f ms\n", _window.getDescription().c_str(),
                      _firstFrameMs);
        }
    }

    const desktop::Options& _options;
    desktop::Window& _window;
    TouchInput _touches;
    const Clock::time_point _started;
    const Clock::time_point _deadline;
    bool _quit = false;
    bool _minimised = false;
    int _status = 0;
    long _steps = 0;
    long _frames = 0;  // drawn and shown
    double _firstFrameMs = -1.0;
};

bool hasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && value[0];
    };
    // A chosen video driver (for instance "offscreen" in tests) needs no display.
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "lanes: %s\n", message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point started = Clock::now();
#ifdef __GLIBC__
    // Big blocks (decoded sheets, files read whole, the driver's scratch) go back to the system
    // when freed, instead of raising the threshold and staying in the heap for good.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(argc, argv, options, error)) return fail(error, 2);
    if (options.help) {
        std::fputs(desktop::usageText().c_str(), stdout);
        return 0;
    }
    if (!hasDisplay()) {
        return fail(
            "no display to open a window on (DISPLAY is not set).\n"
            "  Under a virtual display: xvfb-run -a ./play\n"
            "  Without any window: the headless driver, build/release/hosts/headless/lanes-headless --help",
            3);
    }
    std::string dataDir = options.dataDir;
    if (dataDir.empty()) dataDir = desktop::dataDirFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dataDir.empty()) return fail("no data directory: set HOME or XDG_DATA_HOME, or pass --data DIR", 2);
    const std::string assets = host::findBuiltAssets();
    if (!host::useGameFiles(assets, dataDir, error)) return fail(error, 3);

    // Sound first: the game may start its music while launching.
    desktop::MixerAudioBackend mixer;
    vela::SilentAudioBackend silent;  // no device: the game still gets its ends of sounds, in time
    if (SDL_Init(SDL_INIT_AUDIO) == 0 && mixer.open(error)) {
        vela::AudioEngine::setBackend(&mixer);
    } else {
        std::fprintf(stderr, "lanes: playing without sound (%s)\n",
                     error.empty() ? SDL_GetError() : error.c_str());
        vela::AudioEngine::setBackend(&silent);
    }
    // The host answers at once, so that the first scene opens on the saved level.
    host::installHostCipher(host::AnswerTiming::Immediate);

    GameApplication* app = GameApplication::createInstance();
    host::prepareGame(*app, options.frameWidth, options.frameHeight);

    // The game's launch needs no GL (textures are uploaded when first drawn), so it reads its
    // files and builds its first scene while this thread opens the window and the GL driver
    // starts up. Nothing else touches the game until the join.
    bool launched = false;
    std::string launchError;
    std::thread launching([&] { launched = host::launchGame(*app, options.editor, launchError); });

    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");  // the renderer speaks GL ES through EGL
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");   // the mouse is handled as a touch already
    desktop::Window window;
    bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!opened) error = std::string("cannot start SDL video: ") + SDL_GetError();
    // The player sees which window is the second one on a folder, not only the log.
    const std::string title =
        host::dataFolderShared() ? "Lanes (another game is open on " + dataDir + ")" : std::string("Lanes");
    opened = opened && window.open(title, options.frameWidth, options.frameHeight,
                                   vela::GLView::getGLContextAttrs(), error);
    if (opened) window.setIcon(assets + "/icons/icon-192.png");
    launching.join();
    if (!opened || !launched) {
        host::shutDownGame();
        mixer.close();
        window.close();
        GameApplication::destroyInstance();
        SDL_Quit();
        return fail(opened ? launchError : error, 3);
    }
    // The window draws each frame whole where its buffer is not kept (Window::render).
    host::useRenderer(&window, true);
    std::string why;
    // A bad code opens nothing: the game plays on as it started, and says why once.
    if (!options.levelCode.empty() && !host::playLevelCode(options.levelCode, why))
        std::fprintf(stderr, "lanes: --level: %s\n", why.c_str());

    // A sound that ends while the loop waits wakes it, so that its end reaches the game on time.
    const Uint32 soundEnded = SDL_RegisterEvents(1);
    if (soundEnded != static_cast<Uint32>(-1)) {
        vela::AudioEngine::setFinishNotifier([soundEnded] {
            SDL_Event wake{};
            wake.type = soundEnded;
            SDL_PushEvent(&wake);
        });
    }

    FrameLoop loop(options, window, started);
    const int status = loop.run();

    vela::AudioEngine::setFinishNotifier({});
    vela::log("lanes: %ld frames, peak memory %.1f MiB\n", loop.framesShown(), host::peakMemoryMiB());
    host::shutDownGame();
    mixer.close();
    window.close();
    GameApplication::destroyInstance();
    SDL_Quit();
    return status;
}
