// The browser host: the canvas's size in device pixels is the frame, WebGL 1 draws it, pointer
// events become touches, keys and the wheel the game's keys and wheel turns, a hidden page is the
// background, sound goes through Web Audio and the progress cipher through Web Crypto. Progress
// lives in IndexedDB (an IDBFS folder, saved after every change of its files) and the settings in
// localStorage; both are read before the game starts. web_library.js is its JavaScript half.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/web/WebAudioBackend.h"
#include "vela/event/KeyCode.h"

class GameApplication;

namespace vela {
class GLRenderer;
}  // namespace vela

namespace lanes::web {

// Where the host keeps things in the browser's file system.
constexpr const char* kAssetsDir = "/assets";                    // preloaded from lanes.data
constexpr const char* kDataDir = "/data";                        // IDBFS, the game's writable path
constexpr const char* kSettingsPath = "/settings/settings.txt";  // memory, mirrored in localStorage

class WebHost {
  public:
    static WebHost& instance();

    // After storage has been read: the view, GL, files, sound and cipher, then in later tasks
    // the artwork, the game's launch and the frame loop. False with a message when the game
    // cannot run here (a launch that fails later tells the page itself).
    bool start(std::string& error);
    // The level of the address's "#level=CODE", played outside the progress; a bad code opens
    // nothing and the page says why.
    void playAddressLevel();
    void frame();
    // Frames come from animation frames while anything moves; a still game asks for none and
    // sleeps until input, an answer, a visibility change or a resize wakes it, or until its next
    // timer is due.
    void wake();
    // Another tab has taken the game: no more frames, input or saves from this one.
    void halt();

    // Pointer input in frame pixels, origin top-left: phase 0 down, 1 move, 2 up, 3 cancel.
    void touch(int phase, int id, float x, float y);
    // A key by its DOM key code ("keyCode": 27 Escape, 65 A...), and the wheel in notches.
    void key(int domCode, int modifiers, bool down);
    void wheel(float notches);
    static vela::KeyCode keyCodeForDom(int code);
    void setHidden(bool hidden);
    // A frame of another size (a turned or resized screen), taken at the start of a frame.
    void resize(int width, int height);

    // The running scene as the headless driver's dump writes it (see the README).
    std::string dump() const;
    int getFrameWidth() const { return _frameWidth; }
    int getFrameHeight() const { return _frameHeight; }

  private:
    WebHost() = default;
    // Saves what changed since the last frame: the data folder to IndexedDB, the settings file
    // to localStorage.
    void watchFiles();

    struct Stamp {
        bool exists = false;
        ino_t inode = 0;
        long long modified = 0;
        long long size = 0;
        bool operator==(const Stamp& o) const {
            return exists == o.exists && inode == o.inode && modified == o.modified && size == o.size;
        }
        bool operator!=(const Stamp& o) const { return !(*this == o); }
    };
    static Stamp stampOf(const std::string& path);
    std::string dataSignature() const;

    void applyNewFrame();
    std::vector<std::string> artworkFiles() const;
    static void onStartStep(void* host);
    void startStep();
    static void onRendererStep(void* host);
    void finishStart();
    void scheduleFrame();
    static int onAnimationFrame(double time, void* host);
    static void onTimer(void* host);

    int _frameWidth = 0;
    int _frameHeight = 0;
    int _newWidth = 0;  // a frame asked for, 0 when none
    int _newHeight = 0;
    std::unique_ptr<vela::GLRenderer> _renderer;
    GameApplication* _app = nullptr;
    std::vector<std::string> _startFiles;
    size_t _startFile = 0;
    WebAudioBackend _audio;
    double _lastTime = 0;
    bool _running = false;
    bool _frameAsked = false;  // an animation frame is on its way
    long _timer = 0;           // the sleep's timer, 0 when none
    bool _slept = false;       // the last frame went to sleep: the whole wait is time gone by
    bool _hidden = false;
    bool _firstFrameShown = false;
    std::string _settingsPath;
    Stamp _settingsStamp;
    std::string _dataSignature;
};

}  // namespace lanes::web
