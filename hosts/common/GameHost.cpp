/*
 * Passes a host's calls on to the game's entry functions and vela's shared instances, and adds the
 * folder checks and the data folder lock. useGameFiles() sets the paths and takes the lock,
 * prepareGame() gives the director its view, and launchGame() then runs the start-up and expects a
 * running scene. From there stepGame() drives the frames, while touches, keys and the wheel go
 * straight to the director. The lock is the only state kept here; the rest lives in the shared
 * instances, which shutDownGame() resets.
 */
#include "hosts/common/GameHost.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/app/EditorEntry.h"
#include "game/app/GameEntry.h"
#include "vela/2d/Scene.h"
#include "vela/base/Log.h"
#include "vela/audio/AudioEngine.h"
#include "vela/base/Director.h"
#include "vela/base/Ref.h"
#include "vela/io/FileUtils.h"
#include "vela/io/UserDefault.h"
#include "vela/platform/Application.h"
#include "vela/platform/GLView.h"
#include "vela/render/TextureCache.h"

#ifndef LANES_ASSETS_DIR
#define LANES_ASSETS_DIR ""
#endif

namespace lanes::host {

namespace fs = std::filesystem;

namespace {

// fd is -1 while no lock file is open. shared is set only when the lock was found taken; a lock
// that failed for another reason leaves it false.
struct FolderLock {
    int fd = -1;
    bool shared = false;
};

FolderLock& folderLock() {
    static FolderLock lock;
    return lock;
}

void unlockDataFolder() {
#ifndef __EMSCRIPTEN__
    FolderLock& lock = folderLock();
    if (lock.fd >= 0) ::close(lock.fd);  // closing lets the lock go
    // Clears shared as well, so dataFolderShared() answers false once the folder is let go.
    lock = FolderLock{};
#endif
}

// An advisory lock, held until shutDownGame: it tells a second game on the folder that it is not
// alone. The browser has a lock of its own (one tab at a time) and no other process to tell.
void lockDataFolder(const fs::path& data) {
    // An earlier lock goes first: flock() ties a lock to one opening of the file, so a second call
    // in this process would otherwise find its own lock and report another game.
    unlockDataFolder();
#ifndef __EMSCRIPTEN__
    const std::string path = (data / kLockFileName).string();
    // Never waits, never follows a link, and holds only a regular file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat st;
    // fstat() looks at the file that was opened, not at the path again, so the file checked is the
    // file that gets locked.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int number = fd < 0 ? errno : EINVAL;
        if (fd >= 0) ::close(fd);
        vela::log("lanes: cannot lock the data folder with %s (%s); playing on without the lock\n", path.c_str(),
                  number == EINVAL ? "not a regular file" : std::strerror(number));
        return;
    }
    FolderLock& lock = folderLock();
    // Stored before the lock is tried, so that unlockDataFolder() closes the file whether or not
    // the lock was won.
    lock.fd = fd;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    // With LOCK_NB a taken lock fails at once with EWOULDBLOCK. Any other error says nothing about
    // a second game, so shared stays false.
    if (errno == EWOULDBLOCK) {
        lock.shared = true;
        vela::log("lanes: another game is open in %s; this one plays on, and the saves of both keep all "
                  "progress\n",
                  data.string().c_str());
    } else {
        vela::log("lanes: cannot lock the data folder with %s (%s); playing on without the lock\n", path.c_str(),
                  std::strerror(errno));
    }
#else
    (void)data;
#endif
}

// An empty path is refused first, because joined with "iphone" it would be looked up in the
// working directory. The error code overloads make a missing or unreadable folder count as false
// instead of throwing.
bool hasArtwork(const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir / "iphone", ec) && fs::is_directory(dir / "ipad", ec) &&
           fs::is_directory(dir / "ipadhd", ec);
}

}  // namespace

std::string findBuiltAssets() {
    std::error_code ec;
    // Programs live in <build>/hosts/<host>/, the assets in <build>/assets/.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Where /proc does not exist the link cannot be read, and the search goes on with the folder
    // set at build time.
    if (!ec) {
        // The first parent_path() drops the program's name, the next two its host folder and
        // hosts/: /b/hosts/shot/shot leads to /b/assets.
        const fs::path beside = exe.parent_path().parent_path().parent_path() / "assets";
        if (hasArtwork(beside)) return beside.lexically_normal().string();
    }
    const fs::path built = LANES_ASSETS_DIR;
    return hasArtwork(built) ? built.string() : std::string();
}

bool useGameFiles(const std::string& assetsDir, const std::string& dataDir, std::string& error,
                  const std::string& settingsPath) {
    std::error_code ec;
    // Checked before the data folder is made, so a wrong assets path leaves no new folder behind.
    if (assetsDir.empty() || !fs::is_directory(assetsDir, ec)) {
        error = "no assets at '" + assetsDir +
                "' (a folder with iphone/, ipad/ and ipadhd/; build the assets first)";
        return false;
    }
    // Made absolute now, so that a later change of working directory does not move the progress or
    // the lock file.
    const fs::path data = fs::absolute(dataDir, ec).lexically_normal();
    if (!ec) fs::create_directories(data, ec);
    // create_directories() returns false for a folder that already exists, so its result is
    // ignored; the error code and a second look at the path decide.
    if (ec || !fs::is_directory(data, ec)) {
        error = "cannot use '" + dataDir + "' as the data directory";
        return false;
    }
    // Both failures return above this point, so a false result leaves vela's paths, the settings
    // store and any earlier lock as they were.
    vela::FileUtils* files = vela::FileUtils::getInstance();
    files->setDefaultResourceRootPath(fs::absolute(assetsDir, ec).lexically_normal().string());
    files->setWritablePath(data.string());
    lockDataFolder(data);
    vela::UserDefault::getInstance()->setFilePath(settingsPath.empty() ? (data / kSettingsFileName).string()
                                                                       : settingsPath);
    return true;
}

bool dataFolderShared() {
    return folderLock().shared;
}

void prepareGame(vela::Application& app, int frameWidth, int frameHeight) {
    app.initGLContextAttrs();
    vela::Director::getInstance()->setOpenGLView(vela::GLView::createWithFrameSize(
        "Lanes", vela::Size(static_cast<float>(frameWidth), static_cast<float>(frameHeight))));
}

void useRenderer(vela::Renderer* renderer, bool keepsBuffer) {
    vela::Director::getInstance()->setRenderer(renderer);
    // Without a renderer keepsBuffer is ignored: useRenderer(nullptr, true) still stores false.
    vela::Director::getInstance()->setBufferKept(renderer && keepsBuffer);
    vela::TextureCache::getInstance()->setRenderer(renderer);
}

bool launchGame(vela::Application& app, bool editor, std::string& error) {
    if (!app.applicationDidFinishLaunching()) {
        error = "the game's start-up failed";
        return false;
    }
    // Start-up can report success without having started a scene, so this is asked separately. The
    // editor is opened only after both checks have passed.
    if (!vela::Director::getInstance()->getRunningScene()) {
        error = "the game started no scene";
        return false;
    }
    if (editor && !startEditorEntry()) {
        error = "the level editor could not be opened";
        return false;
    }
    return true;
}

bool gameArtworkComplete() {
    return artworkComplete();
}

int levelCount() {
    return kLevelCount;
}

bool playLevel(const Level& level) {
    // The leading :: picks the game's global function. Without it the name would mean this
    // function, which would call itself without end; the same holds for the other wrappers that
    // share a name with the game's.
    return ::playLevel(level);
}

bool playLevelAt(int index) {
    return ::playLevelAt(index);
}

bool playLevelCode(const std::string& code, std::string& error) {
    return ::playLevelCode(code, error);
}

std::string endlessLevelCode(int n) {
    return ::endlessLevelCode(n);
}

void soundsArrived() {
    ::soundsArrived();
}

std::string storedProgressText(const std::string& dataDir) {
    return ::storedProgressText(dataDir);
}

bool stepGame(float seconds) {
    // Answers posted during the last frame arrive at the start of this one.
    deliverPendingAnswers();
    return vela::Director::getInstance()->step(seconds);
}

bool gameIsStill() {
    // An answer waiting to be delivered is input too.
    return pendingAnswerCount() == 0 && vela::Director::getInstance()->isStill();
}

double secondsToNextGameEvent() {
    return vela::Director::getInstance()->getSecondsToNextEvent();
}

void redrawGame() {
    vela::Director::getInstance()->setNeedsRedraw();
}

unsigned gameFramesDrawn() {
    return vela::Director::getInstance()->getDrawnFrames();
}

unsigned gameFramesStepped() {
    return vela::Director::getInstance()->getTotalFrames();
}

bool gameEnded() {
    return vela::Director::getInstance()->isEnded();
}

double gameFrameInterval() {
    return vela::Director::getInstance()->getAnimationInterval();
}

void touchGame(TouchPhase phase, int id, float x, float y) {
    vela::Director* director = vela::Director::getInstance();
    switch (phase) {
        case TouchPhase::Began:
            director->handleTouchBegin(id, x, y);
            return;
        case TouchPhase::Moved:
            director->handleTouchMove(id, x, y);
            return;
        case TouchPhase::Ended:
            director->handleTouchEnd(id, x, y);
            return;
        case TouchPhase::Cancelled:
            director->handleTouchCancel(id, x, y);
            return;
    }
}

void keyGame(vela::KeyCode key, int modifiers, bool down) {
    vela::Director* director = vela::Director::getInstance();
    if (down) {
        director->handleKeyDown(key, modifiers);
    } else {
        director->handleKeyUp(key, modifiers);
    }
}

void wheelGame(float notches) {
    vela::Director::getInstance()->handleScroll(notches);
}

void enterBackground() {
    // Without an application there is nobody to tell, and the call does nothing.
    if (vela::Application* app = vela::Application::getInstance()) app->applicationDidEnterBackground();
}

void enterForeground() {
    if (vela::Application* app = vela::Application::getInstance()) app->applicationWillEnterForeground();
}

bool changeFrameSize(int width, int height) {
    // Asked before the application hears of the new size, so a refused change leaves nothing half
    // done and the host can repeat the same call later.
    if (vela::Director::getInstance()->hasPendingScene()) return false;
    vela::Application* app = vela::Application::getInstance();
    // No application counts as done: true tells the host not to ask again.
    return !app || app->applicationDidChangeFrameSize(static_cast<float>(width), static_cast<float>(height));
}

ScreenMapping screenMapping() {
    const vela::GLView* view = vela::Director::getInstance()->getOpenGLView();
    // Before prepareGame() and after shutDownGame() there is no view, and callers get a default
    // mapping.
    if (!view) return ScreenMapping{};
    return ScreenMapping{view->getDesignToFrame(), view->getFrameSize().height};
}

bool dumpRunningScene(std::ostream& out) {
    vela::Scene* scene = vela::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    dumpScene(*scene, screenMapping(), out);
    return true;
}

std::string runningSceneText() {
    vela::Scene* scene = vela::Director::getInstance()->getRunningScene();
    return scene ? dumpSceneText(*scene, screenMapping()) : std::string();
}

// The order matters. The director is reset first, while the renderer, view and sound engine that
// its scenes may use are still set. The lock is let go only after the settings store and file
// paths are reset, so another game cannot take the folder while this one still uses them. The pool
// is drained last, to release what the earlier steps left in it.
void shutDownGame() {
    vela::Director* director = vela::Director::getInstance();
    director->reset();
    director->setRenderer(nullptr);
    director->setBufferKept(false);
    vela::TextureCache::getInstance()->setRenderer(nullptr);
    director->setOpenGLView(nullptr);
    vela::AudioEngine::reset();
    vela::AudioEngine::setBackend(nullptr);
    uninstallCipherMethods();
    vela::UserDefault::getInstance()->reset();
    vela::FileUtils::getInstance()->reset();
    unlockDataFolder();
    vela::AutoreleasePool::clear();
}

double peakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The line reads like "VmHWM:  204800 kB". The 6 skips the label, atof() passes over the
        // blanks and stops at the unit, and 204800 / 1024 gives 200 MiB. If the file cannot be
        // opened the loop never runs and the result is 0.
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0.0;
}

}  // namespace lanes::host
