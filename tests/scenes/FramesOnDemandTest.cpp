// Frames on demand through the real director and scenes on the generated artwork, in exact
// 1/60 s steps: a screen that has come to rest draws nothing until a touch, a timer that comes
// due or a changed node, and then draws in that very frame; what stays on screen is what a full
// redraw would show; a repeating action keeps the frames coming.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/scenes/GameScene.h"
#include "game/scenes/LevelSelectionScene.h"
#include "tests/scenes/PopupWorld.h"
#include "vela/2d/Label.h"
#include "vela/2d/Sprite.h"
#include "vela/gl/GLRenderer.h"
#include "vela/gl/OffscreenTarget.h"

using popup_test::World;
using vela::Director;
using vela::Vec2;

namespace {

constexpr float kW = 640, kH = 1136;

// Steps until the director is still; false when it is not within `seconds`.
bool settle(World& world, double seconds = 5.0) {
    for (int i = 0; i < popup_test::framesFor(seconds); ++i) {
        if (Director::getInstance()->isStill()) return true;
        world.steps(1);
    }
    return Director::getInstance()->isStill();
}

// Frames drawn by `n` more steps.
unsigned drawnOver(World& world, int n) {
    const unsigned before = Director::getInstance()->getDrawnFrames();
    world.steps(n);
    return Director::getInstance()->getDrawnFrames() - before;
}

TEST(FramesOnDemand, AStillScreenDrawsAgainInTheFrameOfATouchADueTimerOrAChangedNode) {
    World world(kW, kH);
    world.progressTo(12);
    LevelSelectionScene* scene = LevelSelectionScene::createScene();
    world.run(scene);
    ASSERT_TRUE(settle(world));
    Director* director = Director::getInstance();
    EXPECT_EQ(drawnOver(world, 120), 0u);
    EXPECT_TRUE(director->isStill());

    // A finger on an open tile presses it in the frame the touch arrives; the finger resting
    // there draws nothing more, and sliding off and lifting draws the release.
    const auto& tiles = scene->getTileSprites();
    const Vec2 face = tiles[0]->getPosition() + Vec2(0, static_cast<float>(scene->getDotLift()));
    world.down(face);
    EXPECT_EQ(drawnOver(world, 1), 1u);
    EXPECT_EQ(drawnOver(world, 30), 0u);
    world.move(Vec2(kW / 4, 2));
    world.up(Vec2(kW / 4, 2));
    EXPECT_EQ(drawnOver(world, 1), 1u);
    ASSERT_TRUE(settle(world));

    // The same for a button: held on NEXT, it shows pressed in the frame the finger lands and
    // draws nothing while the finger rests; sliding off draws it released, and lifting there
    // turns no page.
    world.down(world.at("nextItem"));
    EXPECT_EQ(drawnOver(world, 1), 1u);
    EXPECT_EQ(drawnOver(world, 30), 0u);
    world.move(Vec2(kW / 4, 2));
    EXPECT_EQ(drawnOver(world, 1), 1u);
    world.up(Vec2(kW / 4, 2));
    EXPECT_EQ(drawnOver(world, 30), 0u);
    EXPECT_EQ(scene->getSetIndex(), 1);

    // A timer waits without drawing, and the frame it comes due in draws what it changed.
    auto* setLabel = dynamic_cast<vela::Label*>(world.node("setLabel"));
    ASSERT_NE(setLabel, nullptr);
    scene->scheduleOnce([setLabel](float) { setLabel->setString("SET - 9"); }, 0.5f, "later");
    EXPECT_TRUE(director->isStill());
    EXPECT_NEAR(director->getSecondsToNextEvent(), 0.5, 1e-6);
    EXPECT_EQ(drawnOver(world, popup_test::framesFor(0.5) - 1), 0u);
    EXPECT_EQ(drawnOver(world, 1), 1u);
    EXPECT_EQ(setLabel->getString(), "SET - 9");
    EXPECT_EQ(drawnOver(world, 60), 0u);

    // A node changed from outside any frame is drawn by the next one, whatever was changed;
    // setting what it already has changes nothing.
    auto* plate = dynamic_cast<vela::Sprite*>(world.node("upperTopPlate"));
    ASSERT_NE(plate, nullptr);
    const std::string otherFrame = "Lock.png";
    struct Change {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Change> changes = {
        {"position", [&] { plate->setPosition(plate->getPosition() + Vec2(3, 0)); }},
        {"scale", [&] { plate->setScale(plate->getScaleX() * 1.5f); }},
        {"scale y", [&] { plate->setScaleY(plate->getScaleY() * 0.5f); }},
        {"skew", [&] { plate->setSkewX(10); }},
        {"anchor", [&] { plate->setAnchorPoint(Vec2(0.25f, 0.25f)); }},
        {"opacity", [&] { plate->setOpacity(100); }},
        {"colour", [&] { plate->setColor(vela::Color3B(10, 20, 30)); }},
        {"flip", [&] { plate->setFlippedX(!plate->isFlippedX()); }},
        {"frame", [&] { plate->setSpriteFrame(otherFrame); }},
        {"z order", [&] { plate->setLocalZOrder(plate->getLocalZOrder() + 5); }},
        {"hidden", [&] { plate->setVisible(false); }},
        {"text", [&] { setLabel->setString("SET - 8"); }},
        {"child added",
         [&] { scene->addChild(vela::Sprite::createWithSpriteFrameName(otherFrame), 0, "added"); }},
        {"child removed", [&] { scene->removeChildByName("added"); }},
        {"clear colour", [&] { director->setClearColor(vela::Color4B(1, 2, 3, 255)); }},
    };
    for (const Change& c : changes) {
        c.change();
        EXPECT_FALSE(director->isStill()) << c.what;
        EXPECT_EQ(drawnOver(world, 1), 1u) << c.what;
        EXPECT_EQ(drawnOver(world, 5), 0u) << c.what;
    }
    plate->setVisible(false);
    plate->setOpacity(100);
    setLabel->setString("SET - 8");
    EXPECT_EQ(drawnOver(world, 10), 0u);
}

TEST(FramesOnDemand, TheTutorialsPulsingPointerKeepsTheFramesComing) {
    World world(kW, kH);
    world.progressTo(0);
    world.run(GameScene::createScene());
    world.wait(3);  // the entrance is over and the pointer pulses
    Director* director = Director::getInstance();
    for (int window = 0; window < 12; ++window) {
        EXPECT_FALSE(director->isStill()) << window;
        EXPECT_GT(drawnOver(world, 21), 0u) << "no frame drawn in pulse window " << window;
    }
}

bool sameQuads(const std::vector<vela::Quad>& a, const std::vector<vela::Quad>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].texture != b[i].texture) return false;
        for (int c = 0; c < 4; ++c) {
            const vela::QuadVertex& p = a[i].corners[c];
            const vela::QuadVertex& q = b[i].corners[c];
            if (p.x != q.x || p.y != q.y || p.u != q.u || p.v != q.v || p.color != q.color) return false;
        }
    }
    return true;
}

// What stays on the screen is what a full redraw draws: after every step of a few things that
// change the screen (the level's entrance, a move, the menu pop-up opening and closing, quitting
// to the level selection) the list last drawn is the one a redraw builds, and at rest the
// pixels on the screen are the pixels a redraw draws.
TEST(FramesOnDemand, AStillScreenShowsWhatAFullRedrawShows) {
    World world(kW, kH);
    std::string error;
    auto target = vela::OffscreenTarget::create(static_cast<int>(kW), static_cast<int>(kH),
                                                vela::GLView::getGLContextAttrs(), error);
    ASSERT_NE(target, nullptr) << error;
    vela::GLRenderer renderer;
    ASSERT_TRUE(renderer.init(error)) << error;
    Director* director = Director::getInstance();
    director->setRenderer(&renderer);
    world.progressTo(12);
    world.run(GameScene::createScene());

    int stale = 0;
    auto stepAndCompare = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world.steps(1);
            const std::vector<vela::Quad> shown = director->getDrawList().quads();
            director->drawScene();
            if (!sameQuads(shown, director->getDrawList().quads())) ++stale;
        }
    };
    auto compareAtRest = [&](const std::string& what) {
        for (int i = 0; i < 300 && !director->isStill(); ++i) stepAndCompare(1);
        ASSERT_TRUE(director->isStill()) << what;
        stepAndCompare(10);
        EXPECT_EQ(stale, 0) << what << ": frames whose list was not what a redraw builds";
        stale = 0;
        const std::vector<uint8_t> shown = target->readPixels();  // the last frame the director drew
        renderer.render(director->getDrawList());                 // the list a redraw built
        EXPECT_TRUE(shown == target->readPixels()) << what << ": the screen is not what a redraw draws";
    };
    compareAtRest("entrance");
    world.tapNode("tileSprites[0]");
    compareAtRest("a move");
    world.tapNode("menuItem");
    compareAtRest("the menu open");
    world.tapNode("closeItem");
    compareAtRest("the menu closed");
    world.tapNode("menuItem");
    compareAtRest("the menu open again");
    world.tapNode("quitItem");
    compareAtRest("the level selection");
    EXPECT_NE(dynamic_cast<LevelSelectionScene*>(world.running()), nullptr);
    director->setRenderer(nullptr);
    director->reset();  // textures go while the renderer's context is current
}

}  // namespace
