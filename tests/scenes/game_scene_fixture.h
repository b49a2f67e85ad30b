// A world for driving the play scene the way a host does: a frame of a given size, exact
// 1/60 s steps, raw touches in frame pixels, the host cipher answering at once, files and
// settings in a temporary directory, and an audio backend that records what was asked to play.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "hosts/common/HostCipher.h"
#include "vela/2d/Sprite.h"
#include "vela/2d/SpriteFrame.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/audio/AudioBackend.h"
#include "vela/audio/AudioEngine.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/base/Ref.h"
#include "vela/io/FileUtils.h"
#include "vela/io/UserDefault.h"
#include "vela/platform/GLView.h"
#include "vela/render/Texture2D.h"

namespace lanes_test {

namespace fs = std::filesystem;

class RecordingAudio : public vela::AudioBackend {
  public:
    bool play(int, const std::string& fullPath, bool, float) override {
        played.push_back(fs::path(fullPath).parent_path().filename().string() + "/" +
                         fs::path(fullPath).filename().string());
        return true;
    }
    void stop(int) override {}
    void setVolume(int, float) override {}
    float getDuration(int) const override { return 1.0f; }

    int count(const std::string& file) const {
        int n = 0;
        for (const std::string& p : played) n += p == file;
        return n;
    }
    std::vector<std::string> played;
};

constexpr float kStep = 1.0f / 60.0f;

// Frames a wait of `seconds` takes, never less than the time asked.
inline int framesFor(double seconds) {
    return static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
}

class PlayWorld {
  public:
    // Frame size in pixels; the game's start-up design of 320 points wide.
    PlayWorld(float frameW, float frameH) : frameW_(frameW), frameH_(frameH) {
        std::string pattern = (fs::temp_directory_path() / "lanes-play-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        fs::create_directories(dir_ / "res/sfx");
        fs::create_directories(dir_ / "res/bgm");
        fs::create_directories(dir_ / "data");
        for (const char* f :
             {"sfx/sfx-move.ogg", "sfx/sfx-button.ogg", "sfx/sfx-finish.ogg", "bgm/bgm-main.ogg"}) {
            std::ofstream(dir_ / "res" / f) << "ogg";
        }
        vela::setLogSink([this](const std::string& line) { log.push_back(line); });
        vela::FileUtils* files = vela::FileUtils::getInstance();
        files->setDefaultResourceRootPath((dir_ / "res").string());
        files->setWritablePath((dir_ / "data").string());
        vela::UserDefault::getInstance()->setFilePath((dir_ / "data/settings.txt").string());
        vela::AudioEngine::setBackend(&audio);
        lanes::host::installHostCipher(lanes::host::AnswerTiming::Immediate);

        view_ = vela::GLView::createWithFrameSize("Lanes", vela::Size(frameW, frameH));
        view_->retain();
        view_->setDesignResolutionSize(320, 480, vela::ResolutionPolicy::FIXED_WIDTH);
        vela::Director::getInstance()->setOpenGLView(view_);
        addFrames();
        manager();
    }

    ~PlayWorld() {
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

    GameManager* manager() { return GameManager::getInstance(); }

    // A fresh manager that reads the progress file back, as the next start of the game does.
    GameManager* restartManager() {
        GameManager::destroyInstanceForTesting();
        return GameManager::getInstance();
    }

    // Opens every level up to `idx` (done before it) and makes it current.
    void progressTo(int idx, int furthest = -1) {
        GameManager* gm = manager();
        if (furthest < idx) furthest = idx;
        for (int i = 0; i < furthest; ++i) gm->setLevelStatus(i, 2);
        gm->setCurLvlIdx(furthest);
        gm->updateLastLevelIdx();
        gm->setCurLvlIdx(idx);
    }

    // Runs a play scene on the current level and lets its entrance finish.
    GameScene* start(bool waitForEntrance = true) {
        GameScene* scene = GameScene::create();
        EXPECT_NE(scene, nullptr);
        vela::Director::getInstance()->runWithScene(scene);
        if (waitForEntrance) waitEntrance();
        return scene;
    }
    // 0.3 + 0.6 + 0.5 + 0.4 s, and the tutorial's text pop-in.
    void waitEntrance() { steps(framesFor(1.8 + 0.15) + 1); }

    void steps(int n) {
        for (int i = 0; i < n; ++i) vela::Director::getInstance()->step(kStep);
    }
    void wait(double seconds) { steps(framesFor(seconds)); }

    GameScene* scene() const {
        return dynamic_cast<GameScene*>(vela::Director::getInstance()->getRunningScene());
    }
    vela::Scene* running() const { return vela::Director::getInstance()->getRunningScene(); }

    // Design points -> frame pixels, origin top-left.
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
    void tapFrame(float x, float y) {
        vela::Director::getInstance()->handleTouchBegin(0, x, y);
        steps(1);
        vela::Director::getInstance()->handleTouchEnd(0, x, y);
        steps(1);
    }

    // Where a player sees a cell's top face: its centre raised to the block's face.
    static vela::Vec2 cellPoint(const GameScene* s, int index) {
        return s->getTilePositionForIndex(index) + vela::Vec2(0, static_cast<float>(s->getLayout().dotLift));
    }
    void tapCell(int index) { tap(cellPoint(scene(), index)); }

    // The node of that name anywhere under `root`.
    static vela::Node* find(vela::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->getName() == name) return root;
        for (vela::Node* child : root->getChildren()) {
            if (vela::Node* n = find(child, name)) return n;
        }
        return nullptr;
    }
    vela::Node* node(const std::string& name) const { return find(running(), name); }
    // The centre of a node in design points.
    vela::Vec2 centreOf(const std::string& name) const {
        vela::Node* n = node(name);
        EXPECT_NE(n, nullptr) << name;
        if (!n || !n->getParent()) return vela::Vec2();
        return n->getParent()->convertToWorldSpace(n->getPosition());
    }
    void tapNode(const std::string& name) { tap(centreOf(name)); }

    std::string progressFile() const { return (dir_ / "data/usr-data-2020.db").string(); }
    vela::Size visible() const { return vela::Director::getInstance()->getVisibleSize(); }

    RecordingAudio audio;
    std::vector<std::string> log;

  private:
    // Small frames under every name the play scene and its pop-up draw, so that frame names
    // can be checked without the generated sheets.
    void addFrames() {
        const std::vector<uint8_t> white(4 * 4 * 4, 255);
        vela::Texture2D* texture = vela::Texture2D::createWithRGBA(white.data(), 4, 4, "test-white");
        std::vector<std::string> names = {"Tile.png",       "TileFlat.png",       "Border.png",
                                          "ButtonBase.png", "ButtonBaseFull.png", "ButtonBaseShort.png"};
        for (int i = 0; i <= 9; ++i) names.push_back("Dot" + std::to_string(i) + ".png");
        for (const std::string& name : names) {
            vela::SpriteFrame* frame = vela::SpriteFrame::create(texture, vela::Rect(0, 0, 4, 4), false,
                                                                 vela::Vec2(0, 0), vela::Size(4, 4));
            vela::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        }
    }

    float frameW_, frameH_;
    fs::path dir_;
    vela::GLView* view_ = nullptr;
};

}  // namespace lanes_test
