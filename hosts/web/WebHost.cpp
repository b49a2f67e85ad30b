#include "hosts/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "game/app/GameApplication.h"
#include "game/app/GameAssets.h"
#include "hosts/common/GameHost.h"
#include "hosts/web/WebCipher.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/audio/AudioEngine.h"
#include "vela/base/Log.h"
#include "vela/gl/GLRenderer.h"
#include "vela/io/FileUtils.h"
#include "vela/platform/GLView.h"
#include "vela/render/TextureCache.h"

extern "C" {
// web_library.js
void lanes_web_storage_sync();
void lanes_web_settings_store(const char* text, int size);
void lanes_web_input_attach();
void lanes_web_first_frame(int width, int height);
void lanes_web_ended();
void lanes_web_frame_changed(int width, int height);
int lanes_web_hash_level(char* out, int size);
void lanes_web_level_refused(const char* why);
void lanes_web_failed(const char* message);
}

namespace lanes::web {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCanvas = "#canvas";
// Longer gaps (a stalled tab) are taken as one long frame, not as time to catch up on.
constexpr double kMaxFrameSeconds = 0.25;

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    WebHost::instance().setHidden(event->hidden);
    return EM_FALSE;
}

}  // namespace

WebHost& WebHost::instance() {
    static auto* host = new WebHost();  // lives as long as the page
    return *host;
}

bool WebHost::start(std::string& error) {
    // The page sized the canvas: its CSS size times the device pixel ratio.
    if (emscripten_get_canvas_element_size(kCanvas, &_frameWidth, &_frameHeight) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        _frameWidth <= 0 || _frameHeight <= 0) {
        error = "the page has no canvas to draw on";
        return false;
    }

    if (!host::useGameFiles(kAssetsDir, kDataDir, error, kSettingsPath)) return false;
    _settingsPath = kSettingsPath;
    _settingsStamp = stampOf(_settingsPath);
    _dataSignature = dataSignature();
    vela::AudioEngine::setBackend(&_audio);
    installWebCipher();

    GameApplication* app = GameApplication::createInstance();
    host::prepareGame(*app, _frameWidth, _frameHeight);
    const vela::GLContextAttrs attrs = vela::GLView::getGLContextAttrs();
    EmscriptenWebGLContextAttributes gl;
    emscripten_webgl_init_context_attributes(&gl);
    gl.alpha = EM_FALSE;  // an opaque frame, as on a device's screen
    gl.depth = attrs.depthBits > 0;
    gl.stencil = attrs.stencilBits > 0;
    gl.antialias = EM_FALSE;
    gl.premultipliedAlpha = EM_TRUE;
    gl.majorVersion = 1;
    gl.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &gl);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "this browser cannot give the page a WebGL context";
        return false;
    }
    auto renderer = std::make_unique<vela::GLRenderer>();
    std::string reason;
    if (!renderer->init(reason)) {
        error = "the WebGL renderer cannot start: " + reason;
        return false;
    }
    _renderer = std::move(renderer);
    _app = app;
    // The atlas opens with the whole key, which the game hands over part by part as it launches.
    for (int part = 0; part < 4; ++part) supplyAtlasKeyPart(part);
    _startFiles = artworkFiles();
    _startFile = 0;
    emscripten_set_timeout(onStartStep, 0, this);
    return true;
}

// The start comes in tasks of their own, so that none holds the page for long (the whole of it
// took a good part of a second on a slow phone): the view and GL here; each image of the frame's
// artwork read into the texture cache, then each of its sheets (which the game's launch then
// finds read); the launch; the textures' way to the GPU; then the frames.
std::vector<std::string> WebHost::artworkFiles() const {
    const std::string dir =
        std::string(kAssetsDir) + "/" + GameApplication::resourceForFrameHeight(static_cast<float>(_frameHeight)).directory;
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        const bool wanted = (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) ||
                           (name.size() > 8 && name.compare(name.size() - 8, 8, ".pvr.ccz") == 0) ||
                           (name.size() > 6 && name.compare(name.size() - 6, 6, ".plist") == 0);
        if (wanted && entry.is_regular_file(ec)) files.push_back(dir + "/" + name);
    }
    // The plain images first, the atlas after them (it inflates the most, with code that has
    // warmed up on them), then the sheets, which read their frames from the images.
    const auto rank = [](const std::string& name) {
        return name.compare(name.size() - 4, 4, ".png") == 0 ? 0 : name.compare(name.size() - 6, 6, ".plist") == 0 ? 2 : 1;
    };
    std::sort(files.begin(), files.end(), [&](const std::string& a, const std::string& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    return files;
}

void WebHost::onStartStep(void* host) {
    static_cast<WebHost*>(host)->startStep();
}

void WebHost::startStep() {
    if (_startFile < _startFiles.size()) {
        const std::string& file = _startFiles[_startFile++];
        if (file.size() > 6 && file.compare(file.size() - 6, 6, ".plist") == 0) {
            vela::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file);
        } else {
            // Kept as pixels until a sheet has read its frames' outlines from them.
            vela::TextureCache::getInstance()->addImage(file, vela::TextureCache::Handover::Later);
        }
        emscripten_set_timeout(onStartStep, 0, this);
        return;
    }
    std::string error;
    if (!host::launchGame(*_app, false, error)) {
        vela::log("lanes: %s\n", error.c_str());
        lanes_web_failed(error.c_str());
        return;
    }
    playAddressLevel();

    // The textures go to the GPU in a task of their own, the first frame in the next.
    emscripten_set_timeout(onRendererStep, 0, this);
}

void WebHost::onRendererStep(void* host) {
    auto* self = static_cast<WebHost*>(host);
    host::useRenderer(self->_renderer.get());
    self->finishStart();
}

void WebHost::finishStart() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    lanes_web_input_attach();
    // A sound that ends while the loop sleeps wakes it, so that its end reaches the game on time.
    vela::AudioEngine::setFinishNotifier([] { WebHost::instance().wake(); });
    _running = true;
    _lastTime = emscripten_get_now();
    wake();
}

int WebHost::onAnimationFrame(double, void* host) {
    auto* self = static_cast<WebHost*>(host);
    self->_frameAsked = false;
    self->frame();
    return EM_FALSE;
}

void WebHost::onTimer(void* host) {
    auto* self = static_cast<WebHost*>(host);
    self->_timer = 0;
    self->wake();
}

void WebHost::wake() {
    if (!_running || _frameAsked) return;
    if (_timer) {
        emscripten_clear_timeout(_timer);
        _timer = 0;
    }
    _frameAsked = true;
    emscripten_request_animation_frame(onAnimationFrame, this);
}

// The next frame: at once while anything moves, else a sleep until the next timer (or none).
void WebHost::scheduleFrame() {
    if (!_running) return;
    if (!host::gameIsStill()) {
        _slept = false;
        wake();
        return;
    }
    _slept = true;
    const double seconds = host::secondsToNextGameEvent();
    if (!_frameAsked && !_timer && seconds < 1e6) {
        _timer = emscripten_set_timeout(onTimer, std::max(0.0, seconds * 1000.0), this);
    }
}

void WebHost::halt() {
    _running = false;
    if (_timer) emscripten_clear_timeout(_timer);
    _timer = 0;
    vela::AudioEngine::setFinishNotifier({});
}

void WebHost::frame() {
    if (!_running) return;
    const double now = emscripten_get_now();
    // After a sleep the whole wait counts, so that timers come due when they should; otherwise a
    // long gap (a stalled tab) is one long frame, not time to catch up on.
    double seconds = std::max(0.0, (now - _lastTime) / 1000.0);
    if (!_slept) seconds = std::min(seconds, kMaxFrameSeconds);
    _slept = false;
    _lastTime = now;
    applyNewFrame();
    const bool drawn = host::stepGame(static_cast<float>(seconds));
    watchFiles();
    if (!_firstFrameShown && drawn) {
        _firstFrameShown = true;
        lanes_web_first_frame(_frameWidth, _frameHeight);
    }
    if (host::gameEnded()) {
        halt();
        lanes_web_ended();
        return;
    }
    scheduleFrame();
}

void WebHost::resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    _newWidth = width;
    _newHeight = height;
    wake();
}

void WebHost::applyNewFrame() {
    if (_newWidth <= 0) return;
    if (_newWidth != _frameWidth || _newHeight != _frameHeight) {
        if (!host::changeFrameSize(_newWidth, _newHeight)) return;  // again at the next frame
        emscripten_set_canvas_element_size(kCanvas, _newWidth, _newHeight);
        _frameWidth = _newWidth;
        _frameHeight = _newHeight;
        lanes_web_frame_changed(_frameWidth, _frameHeight);
    }
    _newWidth = _newHeight = 0;
}

void WebHost::touch(int phase, int id, float x, float y) {
    if (!_running) return;
    static constexpr host::TouchPhase kPhases[] = {host::TouchPhase::Began, host::TouchPhase::Moved,
                                                   host::TouchPhase::Ended};
    host::touchGame(phase >= 0 && phase < 3 ? kPhases[phase] : host::TouchPhase::Cancelled, id, x, y);
    wake();
}

void WebHost::key(int domCode, int modifiers, bool down) {
    if (!_running) return;
    const vela::KeyCode key = keyCodeForDom(domCode);
    if (key != vela::KeyCode::NONE) host::keyGame(key, modifiers, down);
}

void WebHost::wheel(float notches) {
    if (_running) host::wheelGame(notches);
}

vela::KeyCode WebHost::keyCodeForDom(int code) {
    using vela::KeyCode;
    if (code >= 65 && code <= 90) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - 65));
    switch (code) {
        case 27:
            return KeyCode::ESCAPE;
        case 8:
            return KeyCode::BACKSPACE;
        case 13:
            return KeyCode::ENTER;
        case 32:
            return KeyCode::SPACE;
        case 9:
            return KeyCode::TAB;
        case 37:
            return KeyCode::LEFT;
        case 38:
            return KeyCode::UP;
        case 39:
            return KeyCode::RIGHT;
        case 40:
            return KeyCode::DOWN;
        case 33:
            return KeyCode::PAGE_UP;
        case 34:
            return KeyCode::PAGE_DOWN;
        case 36:
            return KeyCode::HOME;
        case 35:
            return KeyCode::END;
        default:
            return KeyCode::NONE;
    }
}

void WebHost::setHidden(bool hidden) {
    if (!_running || hidden == _hidden) return;
    _hidden = hidden;
    if (hidden) {
        host::enterBackground();
    } else {
        host::enterForeground();
        _lastTime = emscripten_get_now();  // the time away is not played
        _slept = false;
    }
    wake();
}

std::string WebHost::dump() const {
    return host::runningSceneText();
}

WebHost::Stamp WebHost::stampOf(const std::string& path) {
    struct stat info;
    Stamp stamp;
    if (::stat(path.c_str(), &info) != 0) return stamp;
    stamp.exists = true;
    stamp.inode = info.st_ino;
    stamp.modified = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    stamp.size = static_cast<long long>(info.st_size);
    return stamp;
}

// Every file of the data folder by name and stamp; temporary files on their way to a rename
// are left out, so a half-made commit is never what gets saved.
std::string WebHost::dataSignature() const {
    std::vector<std::string> entries;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kDataDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) continue;
        const Stamp s = stampOf(entry.path().string());
        entries.push_back(name + ":" + std::to_string(s.inode) + ":" + std::to_string(s.modified) + ":" +
                          std::to_string(s.size));
    }
    std::sort(entries.begin(), entries.end());
    std::string signature;
    for (const std::string& e : entries) signature += e + "\n";
    return signature;
}

void WebHost::watchFiles() {
    const std::string signature = dataSignature();
    if (signature != _dataSignature) {
        _dataSignature = signature;
        lanes_web_storage_sync();
    }
    const Stamp settings = stampOf(_settingsPath);
    if (settings != _settingsStamp) {
        _settingsStamp = settings;
        // Read as raw bytes: the settings folder lies outside the paths FileUtils serves.
        std::vector<uint8_t> bytes;
        if (!settings.exists || !vela::FileUtils::readFile(_settingsPath, bytes)) bytes.clear();
        lanes_web_settings_store(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    }
}

void WebHost::playAddressLevel() {
    char code[512];
    if (lanes_web_hash_level(code, sizeof code) <= 0) return;
    std::string why;
    if (host::playLevelCode(code, why)) {
        wake();
        return;
    }
    vela::log("lanes: #level: %s\n", why.c_str());
    lanes_web_level_refused(why.c_str());
}

}  // namespace lanes::web

// The code of endless level n, made now, for the page's tests: the same as natively.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanes_web_endless_code(int n) {
    static std::string code;
    code = lanes::host::endlessLevelCode(n);
    return code.c_str();
}

// The address's #level= changed while the game runs (lanes-page.js): that level is played.
extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_address_changed() {
    lanes::web::WebHost::instance().playAddressLevel();
}

// A frame of another size, its artwork already in place (web_library.js).
extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_relayout(int width, int height) {
    lanes::web::WebHost::instance().resize(width, height);
}

extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_touch(int phase, int id, float x, float y) {
    lanes::web::WebHost::instance().touch(phase, id, x, y);
}

// A key by its DOM key code, with the modifier bits of vela::KeyModifier (web_library.js).
extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_key(int code, int modifiers, int down) {
    lanes::web::WebHost::instance().key(code, modifiers, down != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_wheel(float notches) {
    lanes::web::WebHost::instance().wheel(notches);
}

// Frames that drew since the start, for the page's tests: lanes.framesDrawn in JavaScript. An
// animation frame of a still game draws nothing, and the canvas keeps its picture.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned lanes_web_frames_drawn() {
    return lanes::host::gameFramesDrawn();
}

// web_library.js: an answer, a sound's end or the player's input may have something to show.
extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_wake() {
    lanes::web::WebHost::instance().wake();
}

extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_halt() {
    lanes::web::WebHost::instance().halt();
}

// The scene dump for the page's console and its tests: lanes.dump() in JavaScript.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanes_web_dump() {
    static std::string text;
    text = lanes::web::WebHost::instance().dump();
    return text.c_str();
}
