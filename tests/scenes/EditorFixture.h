// The editor on a real director: a 320 x 480 frame (design points = frame pixels, flipped), a
// fresh GameManager in a temporary directory, and small stand-in sprite frames under the names
// the editor asks for, so that frame names can be checked without the generated art.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/EditorEntry.h"
#include "game/popups/LaneSettingLayer.h"
#include "game/popups/LevelSettingLayer.h"
#include "game/scenes/EditorScene.h"
#include "tests/state/GameFixture.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Sprite.h"
#include "vela/2d/SpriteFrame.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/base/Director.h"
#include "vela/platform/GLView.h"
#include "vela/render/Texture2D.h"

class EditorFixture : public GameFixture {
  protected:
    static constexpr float kFrameWidth = 320;
    static constexpr float kFrameHeight = 480;

    void SetUp() override {
        GameFixture::SetUp();
        vela::GLView* view = vela::GLView::createWithFrameSize("test", vela::Size(kFrameWidth, kFrameHeight));
        view->setDesignResolutionSize(320, 480, vela::ResolutionPolicy::FIXED_WIDTH);
        vela::Director::getInstance()->setOpenGLView(view);
        addStandInFrames();
        setEditorEntryEnabled(false);
        gm = GameManager::getInstance();
    }

    void TearDown() override {
        setEditorEntryEnabled(false);
        vela::Director::getInstance()->reset();
        vela::Director::getInstance()->setOpenGLView(nullptr);
        GameFixture::TearDown();
    }

    static void addStandInFrames() {
        const uint8_t white[4 * 4 * 4] = {255};
        vela::Texture2D* texture = vela::Texture2D::createWithRGBA(white, 4, 4, "standIn");
        for (const char* name : {"Tile.png", "Dot0.png", "Dot1.png", "Dot2.png", "Dot3.png", "Dot4.png",
                                 "ButtonArrowLeft.png", "ButtonArrowRight.png"}) {
            vela::SpriteFrame* frame = vela::SpriteFrame::create(texture, vela::Rect(0, 0, 4, 4), false,
                                                                 vela::Vec2(0, 0), vela::Size(4, 4));
            vela::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        }
    }

    // Makes `level` current and runs an editor on it.
    EditorScene* openEditor(const Level& level, bool testMode) {
        gm->setCurLevelData(level);
        gm->setIsTestMode(testMode);
        EditorScene* editor = EditorScene::createScene();
        if (!editor) return nullptr;
        vela::Director::getInstance()->runWithScene(editor);
        step();
        return editor;
    }

    // A fresh board as the size pop-up makes it.
    EditorScene* openFreshEditor(int width, int height) {
        Level level = gm->getCurLevelData();
        level.size = vela::Size(static_cast<float>(width), static_cast<float>(height));
        level.themeIndex = 0;
        level.laneCount = 0;
        for (int i = 0; i < width * height; ++i) {
            level.tileStates[i] = 0;
            level.tileLaneIndexes[i] = 0;
        }
        level.moveCount = 0;
        return openEditor(level, false);
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) vela::Director::getInstance()->step(1.0f / 60.0f);
    }

    // Touches in design points; the frame's origin is its top-left corner.
    static void down(vela::Vec2 p) {
        vela::Director::getInstance()->handleTouchBegin(0, p.x, kFrameHeight - p.y);
        step();
    }
    static void move(vela::Vec2 p) {
        vela::Director::getInstance()->handleTouchMove(0, p.x, kFrameHeight - p.y);
        step();
    }
    static void up(vela::Vec2 p) {
        vela::Director::getInstance()->handleTouchEnd(0, p.x, kFrameHeight - p.y);
        step();
    }
    static void tap(vela::Vec2 p) {
        down(p);
        up(p);
    }
    static void tapCell(EditorScene* editor, int index) { tap(editor->getTilePositionForIndex(index)); }

    // Presses the button named `name` of `menu` where it stands.
    static void press(vela::Node* menu, const std::string& name) {
        vela::Node* item = menu->getChildByName(name);
        ASSERT_NE(item, nullptr) << name;
        tap(item->getParent()->convertToWorldSpace(item->getPosition()));
    }

    // Lines logged since `from` that start with `prefix`.
    std::vector<std::string> linesFrom(size_t from, const std::string& prefix) const {
        std::vector<std::string> out;
        for (size_t i = from; i < logs_.size(); ++i)
            if (logs_[i].compare(0, prefix.size(), prefix) == 0) out.push_back(logs_[i]);
        return out;
    }

    GameManager* gm = nullptr;
};
