// A world for driving the play scene the way a host does (see SceneWorld), over stand-in sound
// files and small frames under every name the play scene draws, so that frame names can be
// checked without the generated sheets.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "game/scenes/GameScene.h"
#include "tests/scenes/SceneWorld.h"
#include "vela/2d/Sprite.h"
#include "vela/2d/SpriteFrame.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/render/Texture2D.h"

namespace lanes_test {

class PlayWorld : public SceneWorld {
  public:
    // Frame size in pixels.
    PlayWorld(float frameW, float frameH) : SceneWorld(frameW, frameH, false) {
        fs::create_directories(dir() / "res/sfx");
        fs::create_directories(dir() / "res/bgm");
        for (const char* f :
             {"sfx/sfx-move.ogg", "sfx/sfx-button.ogg", "sfx/sfx-finish.ogg", "bgm/bgm-main.ogg"}) {
            std::ofstream(dir() / "res" / f) << "ogg";
        }
        vela::FileUtils::getInstance()->setDefaultResourceRootPath((dir() / "res").string());
        addFrames();
        manager();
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

    GameScene* scene() const { return dynamic_cast<GameScene*>(running()); }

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

    // Null when there is none.
    vela::Node* node(const std::string& name) const { return find(running(), name); }
    // The centre of a node in design points.
    vela::Vec2 centreOf(const std::string& name) const { return at(name); }

    std::string progressFile() const { return (dir() / "data/usr-data-2020.db").string(); }

  private:
    void addFrames() {
        const std::vector<uint8_t> white(4 * 4 * 4, 255);
        vela::Texture2D* texture = vela::Texture2D::createWithRGBA(white.data(), 4, 4, "test-white");
        std::vector<std::string> names = {"Tile.png",       "TileFlat.png",       "Border.png",
                                          "ButtonBase.png", "ButtonBaseFull.png", "ButtonBaseShort.png"};
        for (int i = 0; i <= 9; ++i) names.push_back("Dot" + std::to_string(i) + ".png");
        for (int c = 0; c <= kMaxBlockColor; ++c) names.push_back(GameScene::getShapeFrameName(c));
        for (const std::string& name : names) {
            vela::SpriteFrame* frame = vela::SpriteFrame::create(texture, vela::Rect(0, 0, 4, 4), false,
                                                                 vela::Vec2(0, 0), vela::Size(4, 4));
            vela::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        }
    }
};

}  // namespace lanes_test
