// A world for driving the pop-ups and the level selection scene as a host does: a frame of a
// given size with the game's start-up choice of design size, artwork directory and content
// scale, the generated sheets, font and sounds of this build, exact 1/60 s steps, raw touches in
// frame pixels, the host cipher answering at once, and files and settings in a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/state/GameManager.h"
#include "game/state/ProgressFile.h"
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

namespace popup_test {

namespace fs = std::filesystem;

constexpr float kStep = 1.0f / 60.0f;
constexpr const char* kButton = "sfx/sfx-button.ogg";
constexpr const char* kMusic = "bgm/bgm-main.ogg";

// Keeps the silent backend's timing and remembers every file asked for, in order.
class RecordingAudio : public vela::SilentAudioBackend {
  public:
    bool play(int handle, const std::string& fullPath, bool loop, float volume) override {
        const fs::path p(fullPath);
        played.push_back(p.parent_path().filename().string() + "/" + p.filename().string());
        return vela::SilentAudioBackend::play(handle, fullPath, loop, volume);
    }
    int count(const std::string& file) const {
        int n = 0;
        for (const std::string& p : played) n += p == file;
        return n;
    }
    std::vector<std::string> played;
};

inline int framesFor(double seconds) {
    return static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
}

class World {
  public:
    World(float frameW, float frameH) : frameH_(frameH) {
        const char* build = std::getenv("LANES_BUILD_DIR");
        assets_ = fs::path(build ? build : ".") / "assets";
        std::string pattern = (fs::temp_directory_path() / "lanes-popups-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        fs::create_directories(dir_ / "data");

        vela::setLogSink([this](const std::string& line) { log.push_back(line); });
        // The start-up's artwork choice: by frame height, strictly above 1334 and 480.
        const char* directory = frameH > 1334 ? "ipadhd" : frameH > 480 ? "ipad" : "iphone";
        const float factor = frameH > 1334 ? 4.0f : frameH > 480 ? 2.0f : 1.0f;
        vela::FileUtils* files = vela::FileUtils::getInstance();
        files->setDefaultResourceRootPath(assets_.string());
        files->setSearchPaths({directory});
        files->setWritablePath((dir_ / "data").string());
        settingsPath_ = (dir_ / "data/settings").string();
        vela::UserDefault::getInstance()->setFilePath(settingsPath_);
        vela::AudioEngine::setBackend(&audio);
        lanes::host::installHostCipher(lanes::host::AnswerTiming::Immediate);

        view_ = vela::GLView::createWithFrameSize("Lanes", vela::Size(frameW, frameH));
        view_->retain();
        view_->setDesignResolutionSize(320, 480, vela::ResolutionPolicy::FIXED_WIDTH);
        vela::Director* director = vela::Director::getInstance();
        director->setOpenGLView(view_);
        director->setContentScaleFactor(factor);

        supplyAtlasKeyPart(0);
        GameManager::getInstance();
        supplyAtlasKeyPart(1);
        GameManager::loadAssets();
    }

    ~World() {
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

    // A fresh manager reading the progress file back, as the next start of the game does.
    GameManager* restartManager() {
        GameManager::destroyInstanceForTesting();
        return GameManager::getInstance();
    }

    // The settings as the next start reads them from the file.
    bool storedBool(const std::string& key) const {
        vela::UserDefault* store = vela::UserDefault::getInstance();
        store->reset();
        store->setFilePath(settingsPath_);
        EXPECT_TRUE(store->hasKey(key)) << key;
        return store->getBoolForKey(key, false);
    }

    // The plain progress text in the progress file, deciphered as the host would.
    std::string storedProgress() const {
        std::vector<uint8_t> bytes;
        if (!progress::readFile((dir_ / "data" / progress::kFileName).string(), bytes)) return "<no file>";
        std::string cipher;
        if (!progress::decodeFile(bytes, cipher)) return "<unreadable>";
        return lanes::host::decryptText(LANES_PROGRESS_KEY, cipher).value_or("<does not decipher>");
    }

    // Levels before `furthest` done, `furthest` open, `current` current.
    void progressTo(int current, int furthest) {
        GameManager* gm = manager();
        for (int i = 0; i < furthest; ++i) gm->setLevelStatus(i, 2);
        gm->setCurLvlIdx(furthest);
        gm->updateLastLevelIdx();
        gm->setCurLvlIdx(current);
    }

    void run(vela::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        vela::Director::getInstance()->runWithScene(scene);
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
    // Down, a frame, up, a frame.
    void tap(vela::Vec2 design) {
        down(design);
        steps(1);
        up(design);
        steps(1);
    }

    static vela::Node* find(vela::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->getName() == name) return root;
        for (vela::Node* child : root->getChildren()) {
            if (vela::Node* n = find(child, name)) return n;
        }
        return nullptr;
    }
    vela::Node* node(const std::string& name) const {
        vela::Node* n = find(running(), name);
        EXPECT_NE(n, nullptr) << name;
        return n;
    }
    // Where a node's anchor lies on the screen, in design points.
    vela::Vec2 at(const std::string& name) const {
        vela::Node* n = node(name);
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

  private:
    float frameH_;
    fs::path assets_;
    fs::path dir_;
    std::string settingsPath_;
    vela::GLView* view_ = nullptr;
};

}  // namespace popup_test
