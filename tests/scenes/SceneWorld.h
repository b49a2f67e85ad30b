// What every scene test world shares: a frame of a given size on the game's design of 320 points
// wide, exact 1/60 s steps, raw touches in frame pixels, the host cipher answering at once, files
// and settings in a temporary directory, the log kept, and an audio backend that records every
// file asked for. The play world and the pop-up world add their own artwork on top.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/state/GameManager.h"
#include "hosts/common/HostCipher.h"
#include "vela/2d/Node.h"
#include "vela/2d/Scene.h"
#include "vela/audio/AudioEngine.h"
#include "vela/audio/SilentAudioBackend.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/base/Ref.h"
#include "vela/io/FileUtils.h"
#include "vela/io/UserDefault.h"
#include "vela/platform/GLView.h"

namespace lanes_test {

namespace fs = std::filesystem;

constexpr float kStep = 1.0f / 60.0f;

// Frames a wait of `seconds` takes, never less than the time asked.
inline int framesFor(double seconds) {
    return static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
}

// Remembers every file asked for, in order. With real sound files it keeps the silent backend's
// timing; over stand-in files every sound lasts a second and none ever ends.
class RecordingAudio : public vela::SilentAudioBackend {
  public:
    explicit RecordingAudio(bool keepTime) : keepTime_(keepTime) {}

    bool play(int handle, const std::string& fullPath, bool loop, float volume) override {
        const fs::path p(fullPath);
        played.push_back(p.parent_path().filename().string() + "/" + p.filename().string());
        return !keepTime_ || vela::SilentAudioBackend::play(handle, fullPath, loop, volume);
    }
    void stop(int handle) override {
        if (keepTime_) vela::SilentAudioBackend::stop(handle);
    }
    void setVolume(int handle, float volume) override {
        if (keepTime_) vela::SilentAudioBackend::setVolume(handle, volume);
    }
    void pause(int handle) override {
        if (keepTime_) vela::SilentAudioBackend::pause(handle);
    }
    void resume(int handle) override {
        if (keepTime_) vela::SilentAudioBackend::resume(handle);
    }
    void update(float dt) override {
        if (keepTime_) vela::SilentAudioBackend::update(dt);
    }
    float getDuration(int handle) const override {
        return keepTime_ ? vela::SilentAudioBackend::getDuration(handle) : 1.0f;
    }

    int count(const std::string& file) const {
        int n = 0;
        for (const std::string& p : played) n += p == file;
        return n;
    }
    std::vector<std::string> played;

  private:
    bool keepTime_;
};

class SceneWorld {
  public:
    SceneWorld(const SceneWorld&) = delete;
    SceneWorld& operator=(const SceneWorld&) = delete;

    ~SceneWorld() {
        GameManager::destroyInstanceForTesting();
        vela::Director::getInstance()->reset();
        vela::AudioEngine::reset();
        vela::AudioEngine::setBackend(nullptr);
        lanes::host::uninstallHostCipher();
        vela::UserDefault::getInstance()->reset();
        vela::FileUtils::getInstance()->reset();
        vela::AutoreleasePool::clear();
        vela::Director::getInstance()->setOpenGLView(nullptr);
        view_->release();
        vela::setLogSink({});
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    GameManager* manager() const { return GameManager::getInstance(); }

    // A fresh manager that reads the progress file back, as the next start of the game does.
    GameManager* restartManager() {
        GameManager::destroyInstanceForTesting();
        return GameManager::getInstance();
    }

    // Levels before `furthest` done, `furthest` open, `current` current (`furthest` is at least
    // `current`).
    void progressTo(int current, int furthest = -1) {
        GameManager* gm = manager();
        if (furthest < current) furthest = current;
        for (int i = 0; i < furthest; ++i) gm->setLevelStatus(i, 2);
        gm->setCurLvlIdx(furthest);
        gm->updateLastLevelIdx();
        gm->setCurLvlIdx(current);
    }

    vela::Scene* running() const { return vela::Director::getInstance()->getRunningScene(); }

    void steps(int n) {
        for (int i = 0; i < n; ++i) vela::Director::getInstance()->step(kStep);
    }
    void wait(double seconds) { steps(framesFor(seconds)); }

    // Design points -> frame pixels, origin top-left, as a host reports touches.
    vela::Vec2 toFrame(vela::Vec2 design) const {
        const vela::Vec2 p = view_->getDesignToFrame().apply(design);
        return vela::Vec2(p.x, frameH_ - p.y);
    }
    void down(vela::Vec2 design) {
        const vela::Vec2 f = toFrame(design);
        vela::Director::getInstance()->handleTouchBegin(0, f.x, f.y);
    }
    void move(vela::Vec2 design) {
        const vela::Vec2 f = toFrame(design);
        vela::Director::getInstance()->handleTouchMove(0, f.x, f.y);
    }
    void up(vela::Vec2 design) {
        const vela::Vec2 f = toFrame(design);
        vela::Director::getInstance()->handleTouchEnd(0, f.x, f.y);
    }
    // Down, one frame, up, one frame.
    void tap(vela::Vec2 design) {
        down(design);
        steps(1);
        up(design);
        steps(1);
    }

    // The node of that name anywhere under `root`.
    static vela::Node* find(vela::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->getName() == name) return root;
        for (vela::Node* child : root->getChildren()) {
            if (vela::Node* n = find(child, name)) return n;
        }
        return nullptr;
    }
    // Where a node's anchor lies on the screen, in design points.
    vela::Vec2 at(const std::string& name) const {
        vela::Node* n = find(running(), name);
        EXPECT_NE(n, nullptr) << name;
        if (!n || !n->getParent()) return vela::Vec2();
        return n->getParent()->convertToWorldSpace(n->getPosition());
    }
    void tapNode(const std::string& name) { tap(at(name)); }

    vela::Size visible() const { return vela::Director::getInstance()->getVisibleSize(); }
    int logsWith(const std::string& part) const {
        int n = 0;
        for (const std::string& line : log) n += line.find(part) != std::string::npos;
        return n;
    }

    RecordingAudio audio;
    std::vector<std::string> log;

  protected:
    // Everything but the artwork and the manager, which each world sets up after.
    SceneWorld(float frameW, float frameH, bool realSounds) : audio(realSounds), frameH_(frameH) {
        std::string pattern = (fs::temp_directory_path() / "lanes-scenes-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        fs::create_directories(dir_ / "data");
        vela::setLogSink([this](const std::string& line) { log.push_back(line); });
        vela::FileUtils::getInstance()->setWritablePath((dir_ / "data").string());
        vela::UserDefault::getInstance()->setFilePath(settingsPath());
        vela::AudioEngine::setBackend(&audio);
        lanes::host::installHostCipher(lanes::host::AnswerTiming::Immediate);

        view_ = vela::GLView::createWithFrameSize("Lanes", vela::Size(frameW, frameH));
        view_->retain();
        view_->setDesignResolutionSize(320, 480, vela::ResolutionPolicy::FIXED_WIDTH);
        vela::Director::getInstance()->setOpenGLView(view_);
    }

    const fs::path& dir() const { return dir_; }
    std::string settingsPath() const { return (dir_ / "data/settings.txt").string(); }

  private:
    float frameH_;
    fs::path dir_;
    vela::GLView* view_ = nullptr;
};

}  // namespace lanes_test
