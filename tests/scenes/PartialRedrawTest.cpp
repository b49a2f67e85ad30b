// Partial redraw, proved by pixels: scripted sessions through every scene on the generated
// artwork, the director drawing each frame with its damage into a target that keeps its content,
// and every drawn frame compared, pixel for pixel, with a full redraw of the same list.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/scenes/EditorScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/ui/KeyFocus.h"
#include "tests/scenes/PopupWorld.h"
#include "vela/2d/Sprite.h"
#include "vela/event/KeyCode.h"
#include "vela/gl/GLRenderer.h"
#include "vela/gl/OffscreenTarget.h"

using popup_test::World;
using vela::Director;
using vela::Vec2;

namespace {

constexpr int kW = 360, kH = 640;

// A second colour buffer in the target's context, for the full redraws.
class SecondBuffer {
  public:
    SecondBuffer() {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~SecondBuffer() {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
    }
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
    bool complete = false;

  private:
    GLuint texture_ = 0, framebuffer_ = 0;
};

void readBound(std::vector<uint8_t>& pixels) {
    pixels.resize(static_cast<size_t>(kW) * kH * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

// The director's renderer: draws each frame as the host would (with its damage, over the frame
// the target holds), then the same list whole into the second buffer, and compares.
class ComparingRenderer : public vela::Renderer {
  public:
    ComparingRenderer(vela::OffscreenTarget& target, vela::GLRenderer& gl, SecondBuffer& full)
        : target_(target), gl_(gl), full_(full) {}

    void render(const vela::DrawList& list) override {
        ++frames;
        target_.makeCurrent();
        gl_.render(list);
        const int64_t drawn = gl_.lastDamagedPixels();
        if (drawn < int64_t(kW) * kH) ++partialFrames;
        if (!list.damage.whole) ++damagedFrames;
        readBound(kept_);
        whole_ = list;
        whole_.damage.setWhole();
        full_.bind();
        gl_.render(whole_);
        readBound(redrawn_);
        target_.makeCurrent();
        compare("frame " + std::to_string(frames), list);
    }
    int lastDrawCalls() const override { return gl_.lastDrawCalls(); }

    // The target at rest against a full redraw of the scene as it stands.
    void compareAtRest() {
        Director* director = Director::getInstance();
        director->drawScene();
        target_.makeCurrent();
        readBound(kept_);
        whole_ = director->getDrawList();
        whole_.damage.setWhole();
        full_.bind();
        gl_.render(whole_);
        readBound(redrawn_);
        target_.makeCurrent();
        gl_.forgetFrame();  // the extra list above was never drawn into the target
        compare("at rest after frame " + std::to_string(frames), whole_);
    }

    int frames = 0, partialFrames = 0, damagedFrames = 0, differing = 0;
    std::string firstDifference;

  private:
    void compare(const std::string& when, const vela::DrawList& list) {
        if (kept_ == redrawn_) return;
        ++differing;
        if (!firstDifference.empty()) return;
        int pixels = 0, minX = kW, minY = kH, maxX = -1, maxY = -1;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const size_t at = (static_cast<size_t>(y) * kW + x) * 4;
                if (std::equal(&kept_[at], &kept_[at] + 4, &redrawn_[at])) continue;
                ++pixels;
                minX = std::min(minX, x), minY = std::min(minY, y);
                maxX = std::max(maxX, x), maxY = std::max(maxY, y);
            }
        }
        std::ostringstream out;
        out << when << ": " << pixels << " pixels differ in x " << minX << ".." << maxX << ", y " << minY << ".."
            << maxY << "; damage " << (list.damage.whole ? "whole" : "");
        for (const vela::PixelBox& b : list.damage.boxes)
            out << " [" << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1 << ")";
        firstDifference = out.str();
    }

    vela::OffscreenTarget& target_;
    vela::GLRenderer& gl_;
    SecondBuffer& full_;
    vela::DrawList whole_;
    std::vector<uint8_t> kept_, redrawn_;
};

GameScene* playing(World& world) {
    return dynamic_cast<GameScene*>(world.running());
}

// Taps the cell of a tile on the play scene's board, where a finger meets its raised face.
void tapCell(World& world, int index) {
    GameScene* scene = playing(world);
    ASSERT_NE(scene, nullptr);
    world.tap(scene->getTilePositionForIndex(index) + Vec2(0, static_cast<float>(scene->getLayout().dotLift)));
}

// The next `count` moves of the level's own solution, each given time to slide.
void playSolution(World& world, int from, int count) {
    GameScene* scene = playing(world);
    ASSERT_NE(scene, nullptr);
    const Level& level = scene->getLevelData();
    for (int m = from; m < from + count && m < level.moveCount; ++m) {
        tapCell(world, level.moves[m]);
        world.wait(0.25);
    }
}

void runPlay(World& world, int level) {
    world.progressTo(level);
    world.run(GameScene::createScene());
    world.wait(2.0);  // the entrance
}

struct Session {
    const char* name;
    bool bufferKept;
    std::function<void(World&)> play;
};

const Session kSessions[] = {
    {"slides and undo", true,
     [](World& w) {
         runPlay(w, 12);
         playSolution(w, 0, 3);
         w.tapNode("undoItem");
         w.wait(0.3);
         w.tapNode("undoItem");
         w.wait(0.3);
         playSolution(w, 1, 2);
     }},
    {"Hint Mode, skipped", true,
     [](World& w) {
         runPlay(w, 14);
         playSolution(w, 0, 1);
         w.tapNode("hintsItem");
         w.wait(2.5);
         w.tapNode("skipItem");
         w.wait(1.5);
     }},
    {"the tutorial's pulse and its guided moves", true,
     [](World& w) {
         runPlay(w, 0);
         w.wait(1.0);
         playSolution(w, 0, 1);
         w.wait(0.8);
     }},
    {"a wrong tap's nudge, a dead end said and UNDO's pulse", true,
     [](World& w) {
         runPlay(w, 14);
         tapCell(w, 0);  // cannot move: a nudge
         w.wait(0.4);
         for (int tile : {9, 7, 3, 0}) {
             tapCell(w, tile);
             w.wait(0.3);
         }
         EXPECT_TRUE(playing(w)->isDeadEndShown());
         w.wait(0.8);
         w.tapNode("undoItem");
         w.wait(0.5);
     }},
    {"a finish and the next level's entrance", true,
     [](World& w) {
         runPlay(w, 4);
         playSolution(w, 0, playing(w)->getLevelData().moveCount);
         w.wait(4.0);
         EXPECT_EQ(playing(w) ? playing(w)->getLevelIdx() : -1, 5);
     }},
    {"level selection paging and a level picked", true,
     [](World& w) {
         w.progressTo(25);
         auto* scene = LevelSelectionScene::createScene();
         w.run(scene);
         w.wait(0.6);
         w.tapNode("nextItem");
         w.wait(0.6);
         w.tapNode("prevItem");
         w.wait(0.6);
         w.tapNode("prevItem");
         w.wait(0.6);
         const auto& tiles = scene->getTileSprites();
         w.tap(tiles[2]->getPosition() + Vec2(0, static_cast<float>(scene->getDotLift())));
         w.wait(2.5);
     }},
    {"the settings pop-up, shapes on, and the focus ring", true,
     [](World& w) {
         runPlay(w, 12);
         w.tapNode("menuItem");
         w.wait(0.6);
         w.tapNode("musicItem");
         w.tapNode("shapesItem");
         w.wait(0.2);
         // The ring over the pop-up's buttons, recoloured from the dark rows to the light panel.
         for (vela::KeyCode key :
              {vela::KeyCode::TAB, vela::KeyCode::DOWN, vela::KeyCode::DOWN, vela::KeyCode::DOWN}) {
             w.steps(1);
             Director::getInstance()->handleKeyDown(key, 0);
             Director::getInstance()->handleKeyUp(key, 0);
         }
         EXPECT_TRUE(playing(w)->getKeyFocusRing()->isVisible());
         w.wait(0.2);
         w.tapNode("closeItem");
         w.wait(0.6);
         playSolution(w, 0, 1);
         EXPECT_TRUE(w.manager()->getIsShapesOn());
         const unsigned drawn = Director::getInstance()->getDrawnFrames();
         w.steps(1);
         Director::getInstance()->handleKeyDown(vela::KeyCode::TAB, 0);
         Director::getInstance()->handleKeyUp(vela::KeyCode::TAB, 0);
         w.wait(0.2);
         EXPECT_TRUE(playing(w)->getKeyFocusRing()->isVisible());
         EXPECT_GE(Director::getInstance()->getDrawnFrames() - drawn, 1u);
     }},
    {"the editor and its size and lane pop-ups", true,
     [](World& w) {
         w.progressTo(7);
         w.run(EditorScene::createScene());
         w.wait(0.5);
         w.tapNode("NEW");
         w.wait(0.3);
         w.tapNode("UPDATE");
         w.wait(0.5);
         w.tapNode("TILE");
         w.tapNode("markerSprites[0]");
         w.tapNode("markerSprites[4]");
         w.tapNode("DONE");
         w.wait(0.3);
         w.tapNode("LANE");
         w.wait(0.3);
         w.tapNode("nextColorButtons[1]");
         w.tapNode("CLOSE");
         w.wait(0.3);
     }},
    {"a buffer that is not kept", false,
     [](World& w) {
         runPlay(w, 12);
         playSolution(w, 0, 2);
     }},
};

// Every drawn frame of each session is the full redraw's, pixel for pixel, and so is the screen
// once it rests; with a kept buffer most frames draw only a part, without one every frame is whole.
TEST(PartialRedraw, EveryDrawnFrameEqualsAFullRedraw) {
    std::string error;
    auto target = vela::OffscreenTarget::create(kW, kH, vela::GLView::getGLContextAttrs(), error);
    ASSERT_NE(target, nullptr) << error;
    vela::GLRenderer gl;
    ASSERT_TRUE(gl.init(error)) << error;
    SecondBuffer full;
    ASSERT_TRUE(full.complete);
    target->makeCurrent();

    for (const Session& session : kSessions) {
        SCOPED_TRACE(session.name);
        ComparingRenderer renderer(*target, gl, full);
        {
            World world(kW, kH);
            Director* director = Director::getInstance();
            director->setRenderer(&renderer);
            director->setBufferKept(session.bufferKept);
            session.play(world);
            for (int i = 0; i < 600 && !director->isStill(); ++i) world.steps(1);
            renderer.compareAtRest();
            director->setRenderer(nullptr);
            director->setBufferKept(false);
        }  // the world's textures go while the context is current
        EXPECT_EQ(renderer.differing, 0) << renderer.firstDifference;
        std::printf("%s: %d frames, %d partial\n", session.name, renderer.frames, renderer.partialFrames);
        EXPECT_GT(renderer.frames, 30);
        if (session.bufferKept) {
            EXPECT_GT(renderer.partialFrames, 0) << renderer.frames << " frames";
        } else {
            EXPECT_EQ(renderer.partialFrames, 0);
            EXPECT_EQ(renderer.damagedFrames, 0);
        }
    }
}

}  // namespace
