/*
 * Drives the Director singleton frame by frame to check the node tree, the scene switches and the
 * mapping between frame pixels and design units. Nodes are hung on the scene from runScene(), and
 * their transforms, order, reference counts or drawn quads are compared with values worked out by
 * hand. The scene change cases use HookScene, whose events list carries the frame number of an
 * entrance, so a string such as "entrance@31" pins the exact frame. Scenes that are read after a
 * switch are retained first and released at the end of their case.
 */
#include <cmath>

#include "VelaFixture.h"

using namespace vela;

namespace vela_test {
namespace {

class SceneGraphTest : public VelaTest {};

// A scene that records its hooks.
class HookScene : public Scene {
  public:
    static HookScene* create() { return createNode<HookScene>(); }
    const char* getKind() const override { return "HookScene"; }
    bool init() override {
        // Counted before the base runs, so a second init would show even if the base refused it.
        ++inits;
        return Scene::init();
    }
    void onEnter() override {
        // Each hook calls the base before it records, so an event in the list means that the base
        // hook has already returned.
        Scene::onEnter();
        events.push_back("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        // The frame count is taken when the hook runs: a scene started before any frame is stepped
        // records "entrance@0".
        events.push_back("entrance@" + std::to_string(Director::getInstance()->getTotalFrames()));
    }
    void onExit() override {
        Scene::onExit();
        events.push_back("exit");
    }
    int inits = 0;
    std::vector<std::string> events;
};

// Its init fails, which createNode must turn into a null pointer instead of a half-made node.
class FailingNode : public Node {
  public:
    bool init() override { return false; }
};

TEST_F(SceneGraphTest, CreateRunsInitAutoreleasesAndReturnsNullOnFailure) {
    EXPECT_EQ(createNode<FailingNode>(), nullptr);
    HookScene* scene = HookScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->inits, 1);
    EXPECT_EQ(scene->getReferenceCount(), 1u);
    EXPECT_EQ(std::string(scene->getKind()), "HookScene");
    EXPECT_EQ(scene->getContentSize(), Size(320, 480));
    // The count goes 1, 2, 1, 0: the pool owns the new scene, retain adds the test's reference,
    // clearing the pool takes its own away, and release ends the scene. Without the retain the
    // clear would free it before the count is read.
    scene->retain();
    AutoreleasePool::clear();
    EXPECT_EQ(scene->getReferenceCount(), 1u);
    scene->release();
}

TEST_F(SceneGraphTest, DrawOrderIsZThenInsertion) {
    Scene* scene = runScene();
    auto named = [&](const char* name, int z) {
        Node* n = Node::create();
        n->setName(name);
        scene->addChild(n, z);
        return n;
    };
    named("a", 0);
    Node* b = named("b", -1);
    named("c", 0);
    named("d", 5);
    named("e", -1);
    // Reads the child list with no frame stepped first, so the list must already be in draw order
    // when it is asked for.
    auto order = [&] {
        std::string s;
        for (Node* n : scene->getChildren()) s += n->getName();
        return s;
    };
    // b and e share -1 and keep the order they were added in, then a and c at 0, then d at 5.
    EXPECT_EQ(order(), "beacd");
    b->setLocalZOrder(0);  // moves after the others already at 0
    EXPECT_EQ(order(), "eacbd");
    EXPECT_EQ(scene->getChildByName("d")->getLocalZOrder(), 5);
}

TEST_F(SceneGraphTest, TransformsAnchorsSkewAndWorldBoxes) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    scene->addChild(parent);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(5, 5);
    parent->addChild(child);
    // The box is in the parent's space and starts at position minus anchor times size: 5 - 0.5 ×
    // 10 = 0 and 5 - 0.5 × 20 = -5.
    EXPECT_EQ(child->getBoundingBox(), Rect(0, -5, 10, 20));
    // The parent doubles and then shifts: x is 100 + 2 × 0, y is 50 + 2 × -5 = 40, and the size
    // becomes 20 by 40.
    EXPECT_EQ(child->getWorldBoundingBox(), Rect(100, 40, 20, 40));
    // (5, 10) is the child's centre and so its anchor, which sits at (5, 5) in the parent: 100 + 2
    // × 5 and 50 + 2 × 5.
    EXPECT_EQ(child->convertToWorldSpace(Vec2(5, 10)), Vec2(110, 60));
    const Vec2 back = child->convertToNodeSpace(Vec2(110, 60));
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);

    // Skew X leans the y axis: the top edge shifts right by tan(45°) × height (about the anchor).
    LayerColor* strip = LayerColor::create(Color4B(255, 0, 0, 255), 10, 20);
    // The corner anchor keeps the bottom edge fixed, so the full height of 20 leans. A pivot at
    // half height would move the top edge by only 10.
    strip->setAnchorPoint(Vec2(0, 0));
    strip->setSkewX(45);
    scene->addChild(strip);
    const Vec2 topLeft = strip->convertToWorldSpace(Vec2(0, 20));
    EXPECT_NEAR(topLeft.x, 20, 1e-4);
    EXPECT_NEAR(topLeft.y, 20, 1e-4);

    // Layers and scenes are placed by their corner; an anchor counts once that is switched off.
    LayerColor* anchored = LayerColor::create(Color4B(0, 0, 0, 255), 40, 40);
    anchored->setAnchorPoint(Vec2(0.5f, 0.5f));
    anchored->setPosition(100, 100);
    EXPECT_EQ(anchored->getBoundingBox().origin, Vec2(100, 100));
    // From here the anchor shifts the box by half its size: 100 - 0.5 × 40 = 80.
    anchored->setIgnoreAnchorPointForPosition(false);
    EXPECT_EQ(anchored->getBoundingBox().origin, Vec2(80, 80));
}

TEST_F(SceneGraphTest, VisibilityAndCascadedOpacityAsDrawn) {
    Scene* scene = runScene();
    Node* group = Node::create();
    group->setCascadeOpacityEnabled(true);
    group->setOpacity(128);
    scene->addChild(group);
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 200), 50, 50);
    group->addChild(layer);
    // Opacities multiply as shares of 255: 200 × 128 / 255 is 100 in whole numbers, and the same
    // value must reach the quad's colour.
    EXPECT_EQ(layer->getDisplayedOpacity(), 200 * 128 / 255);
    Director::getInstance()->drawScene();
    ASSERT_EQ(Director::getInstance()->getDrawList().quads().size(), 1u);
    // This refers into the draw list, which the second drawScene empties, so it must not be read
    // after that call.
    const Quad& q = Director::getInstance()->getDrawList().quads()[0];
    EXPECT_EQ(q.corners[0].color, Color4B(10, 20, 30, 200 * 128 / 255));
    EXPECT_EQ(q.texture, nullptr);
    // Frame pixels at scale 2: (0,0)-(100,100).
    EXPECT_FLOAT_EQ(q.corners[0].x, 0);
    // Corner 2 lies diagonally opposite corner 0, so it gives both extents: 50 points × 2 = 100
    // pixels.
    EXPECT_FLOAT_EQ(q.corners[2].x, 100);
    EXPECT_FLOAT_EQ(q.corners[2].y, 100);

    // Only the group is hidden; the layer's own flag is untouched, yet it must count as invisible
    // and add no quad.
    group->setVisible(false);
    EXPECT_FALSE(layer->isVisibleInWorld());
    Director::getInstance()->drawScene();
    EXPECT_TRUE(Director::getInstance()->getDrawList().quads().empty());
}

TEST_F(SceneGraphTest, FixedWidthDesignResolution) {
    struct Case {
        float w, h;
        float least;                // the least design height the layout fits in
        float areaLeft, areaWidth;  // the portrait area the design spans
        // The frame height in design units, rounded up: 1334 × 320 / 750 is 569.2, so 570.
        float visibleHeight;
    };
    // The full width is kept while the rounded-up height reaches the least: 1536 by 2048 gives
    // 426.7, taken as 427, but 1540 by 2048 gives 425.6, taken as 426, and is narrowed. A narrowed
    // area is 9/16 of the frame height wide, rounded to whole pixels, and its left edge is rounded
    // down: for 2000 by 1000, 562.5 becomes 563 and 718.5 becomes 718.
    const Case cases[] = {
        // 427 points: the whole frame down to a 3 : 4 tablet held upright.
        {320, 480, 427, 0, 320, 480},
        {1080, 1920, 427, 0, 1080, 569},
        {750, 1334, 427, 0, 750, 570},
        {640, 1136, 427, 0, 640, 568},
        {1536, 2048, 427, 0, 1536, 427},
        {1540, 2048, 427, 194, 1152, 569},
        {2000, 1000, 427, 718, 563, 569},
        {1920, 1080, 427, 656, 608, 569},
        {1280, 800, 427, 415, 450, 569},
        {1000, 1000, 427, 218, 563, 569},
        {480, 481, 427, 104, 271, 568},
        // A layout that fits in less: square and 4 : 5 frames keep their whole width.
        {1000, 1000, 293, 0, 1000, 320},
        {1200, 1500, 293, 0, 1200, 400},
        {1000, 916, 293, 0, 1000, 294},
        {1000, 915, 293, 0, 1000, 293},
        {1000, 912, 293, 243, 513, 569},
        {1500, 1200, 293, 412, 675, 569},
        // With no least height the frame is never narrowed, however flat.
        {1920, 1080, 0, 0, 1920, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.w)) + "x" + std::to_string(static_cast<int>(c.h)) + " least " +
                     std::to_string(static_cast<int>(c.least)));
        EXPECT_EQ(GLView::portraitAreaOf(Size(c.w, c.h), 320, c.least), Rect(c.areaLeft, 0, c.areaWidth, c.h));
        GLView* view = GLView::createWithFrameSize("t", Size(c.w, c.h));
        view->setDesignResolutionSize(320, 480, ResolutionPolicy::FIXED_WIDTH);
        view->setLeastDesignHeight(c.least);
        EXPECT_EQ(view->getVisibleSize(), Size(320, c.visibleHeight));
        // The design area is centred: its middle maps to the area's middle, and touches convert back.
        const float scale = c.areaWidth / 320;
        const Vec2 mid = view->getDesignToFrame().apply(Vec2(160, c.visibleHeight / 2));
        EXPECT_NEAR(mid.x, c.areaLeft + c.areaWidth / 2, 1e-3);
        // Half a pixel is allowed because the left edge is a whole number: 718 + 563 / 2 is 999.5,
        // while the frame's middle is 1000.
        EXPECT_NEAR(mid.x, c.w / 2, 0.5f);
        EXPECT_NEAR(mid.y, c.h / 2, 1e-3);
        EXPECT_NEAR(view->getScaleX(), scale, 1e-6);
        const Vec2 touch = view->convertFrameToDesign(mid.x, c.h / 2);  // top-left origin
        EXPECT_NEAR(touch.x, 160, 1e-3);
        EXPECT_NEAR(touch.y, c.visibleHeight / 2, 1e-3);
        // Touches count y downwards and getDesignToFrame gives it upwards, so the bottom edge goes
        // in as c.h and comes back as 0. The middle alone could not show a missing flip.
        const Vec2 bottomLeft = view->convertFrameToDesign(c.areaLeft, c.h);
        const Vec2 frameBack = view->getDesignToFrame().apply(bottomLeft);
        EXPECT_NEAR(frameBack.x, c.areaLeft, 1e-3);
        EXPECT_NEAR(frameBack.y, 0, 1e-3);
        // Touches in the bars beside the area are not the game's.
        EXPECT_TRUE(view->isInDesignArea(c.areaLeft, 0));
        // The area includes its left edge but not its right one, so the last point inside is tried
        // half a pixel short.
        EXPECT_TRUE(view->isInDesignArea(c.areaLeft + c.areaWidth - 0.5f, c.h - 0.5f));
        EXPECT_FALSE(view->isInDesignArea(c.areaLeft - 0.5f, c.h / 2));
        EXPECT_FALSE(view->isInDesignArea(c.areaLeft + c.areaWidth, c.h / 2));
    }
}

TEST_F(SceneGraphTest, FadeRunsEntranceHookOnlyAtItsEndAndBlocksTouches) {
    HookScene* first = HookScene::create();
    first->retain();  // kept past its replacement to read its hooks
    Director::getInstance()->runWithScene(first);
    EXPECT_EQ(first->events, (std::vector<std::string>{"enter", "entrance@0"}));
    int touches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);

    HookScene* second = HookScene::create();
    second->retain();
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, second, Color3B::WHITE));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), first);  // the switch waits for the next step
    frames(1);
    // The new scene enters when the fade takes over, but its entrance hook is held back until the
    // fade ends.
    EXPECT_EQ(second->events, (std::vector<std::string>{"enter"}));
    EXPECT_EQ(std::string(Director::getInstance()->getRunningScene()->getKind()), "TransitionFade");
    Director::getInstance()->handleTouchBegin(1, 100, 100);
    Director::getInstance()->handleTouchEnd(1, 100, 100);
    frames(15);  // halfway: the screen is the fade colour alone
    EXPECT_EQ(touches, 0);
    // Kept as a reference and read again after more frames, so it shows the newest draw, not a
    // copy of this one.
    const auto& quads = Director::getInstance()->getDrawList().quads();
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.back().corners[0].color, Color4B(255, 255, 255, 255));
    frames(13);
    // Frame 29 is 28 frames into a fade of 30. A straight fall from 255 over the last 15 would
    // leave 2/15 of it, about 34.
    EXPECT_LT(quads.back().corners[0].color.a, 60);  // the new scene shows through
    frames(1);                                       // frame 30: 0.5 s after the fade began at frame 1
    EXPECT_EQ(second->events.size(), 1u);
    frames(1);
    EXPECT_EQ(second->events, (std::vector<std::string>{"enter", "entrance@31"}));
    EXPECT_EQ(first->events.back(), "exit");
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    Director::getInstance()->handleTouchBegin(2, 100, 100);
    frames(1);
    EXPECT_EQ(touches, 1);
    // Only the test's own reference is left, so neither the Director nor the finished fade still
    // holds the old scene.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();
    second->release();
}

TEST_F(SceneGraphTest, AFadeStartedDuringAFadeEndsOnTheNewestScene) {
    // The first fade's own end comes before the second's: it must not bring its scene back.
    HookScene* first = HookScene::create();
    HookScene* second = HookScene::create();
    HookScene* third = HookScene::create();
    for (HookScene* s : {first, second, third}) s->retain();
    Director::getInstance()->runWithScene(first);
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, second));
    // The first fade starts at frame 1 and would end at 31. The second takes over at frame 11 and
    // ends 30 frames later, hence "entrance@41"; the 60 frames below run past both ends.
    frames(10);
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, third));
    frames(60);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), third);
    EXPECT_EQ(first->events, (std::vector<std::string>{"enter", "entrance@0", "exit"}));
    EXPECT_EQ(second->events, (std::vector<std::string>{"enter", "exit"}));  // no entrance, left once
    EXPECT_EQ(third->events, (std::vector<std::string>{"enter", "entrance@41"}));
    EXPECT_FALSE(second->isRunning());
    // Two fades overlapped, and touches must still be back on once the later one is over.
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isTouchEnabled());
    for (HookScene* s : {first, second, third}) s->release();
}

TEST_F(SceneGraphTest, ASceneAskedForOnTheFadesLastFrameIsNotLost) {
    HookScene* first = HookScene::create();
    HookScene* second = HookScene::create();
    HookScene* third = HookScene::create();
    // The callback below captures third as a bare pointer, so this reference is what guarantees
    // that it is alive when the timer fires.
    for (HookScene* s : {first, second, third}) s->retain();
    Director::getInstance()->runWithScene(first);
    // The incoming scene's own timer ends on the very frame the fade does, and moves on.
    second->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([third] { Director::getInstance()->replaceScene(third); }),
        nullptr));
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, second));
    // Stops on frame 31 itself, where the timer and the fade both end: the scene asked for must
    // win on that frame, and second never gets its entrance.
    frames(31);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), third);
    EXPECT_EQ(second->events, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(third->events, (std::vector<std::string>{"enter", "entrance@31"}));
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isTouchEnabled());
    for (HookScene* s : {first, second, third}) s->release();
}

TEST_F(SceneGraphTest, NodesAddedToARunningSceneEnterAndGetTheirEntranceHook) {
    Scene* scene = runScene();
    HookScene* late = HookScene::create();  // any node type will do; this one records hooks
    scene->addChild(late);
    EXPECT_TRUE(late->isRunning());
    // Both hooks run inside addChild, with no frame stepped, because the parent scene is already
    // running.
    EXPECT_EQ(late->events.size(), 2u);
    scene->removeChild(late);
    // late was never retained, so after its removal only the pool's reference keeps it readable;
    // the pool must not be cleared before this line.
    EXPECT_EQ(late->events.back(), "exit");
}

TEST_F(SceneGraphTest, RemovingAllChildrenExitsEachAndCleansUpOnlyWhenAsked) {
    Scene* scene = runScene();
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
        std::vector<HookScene*> kids;
        for (int i = 0; i < 3; ++i) {
            HookScene* kid = HookScene::create();
            kid->retain();
            // No frame is stepped in this case, so the action cannot finish by itself and alter
            // the counts below.
            kid->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
            scene->addChild(kid);
            kids.push_back(kid);
        }
        scene->removeAllChildrenWithCleanup(cleanup);
        EXPECT_TRUE(scene->getChildren().empty());
        for (HookScene* kid : kids) {
            EXPECT_EQ(kid->events.back(), "exit");
            EXPECT_FALSE(kid->isRunning());
            EXPECT_EQ(kid->getParent(), nullptr);
            // Leaving the tree stops a node running but does not by itself drop its actions; only
            // cleanup does.
            EXPECT_EQ(kid->getNumberOfRunningActions(), cleanup ? 0u : 1u);
            AutoreleasePool::clear();
            // The parent's reference is gone; an action still running holds its own.
            EXPECT_EQ(kid->getReferenceCount(), cleanup ? 1u : 2u);
            // Without cleanup this takes the count from 2 to 1; with cleanup it changes nothing.
            // It must precede the release, or the action would keep the node alive.
            kid->stopAllActions();
            EXPECT_EQ(kid->getReferenceCount(), 1u);
            kid->release();
        }
    }
}

}  // namespace
}  // namespace vela_test

TEST(Color3B, ScaledTruncatesEachChannelAndStaysInRange) {
    // The first row gives 180, 90.9 and 8.1, cut to 180, 90 and 8. 0.9f lies just under 0.9, and
    // 200 × 0.9f rounds to 180 only in float; worked in double it would be cut to 179. Limits must
    // be applied before narrowing to a channel: 255 × 300 is 76500, far beyond what one holds.
    const struct {
        Color3B colour;
        float factor;
        Color3B expected;
    } cases[] = {
        {{200, 101, 9}, 0.9f, {180, 90, 8}},   // truncated, as the HUD's dimmed colours
        {{255, 200, 100}, 1.2f, {255, 240, 120}},  // a brightening stops at 255
        {{255, 255, 255}, 300.0f, {255, 255, 255}},
        {{10, 20, 30}, -1.0f, {0, 0, 0}},
        {{10, 20, 30}, 0.0f, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Color3B got = c.colour.scaled(c.factor);
        // The casts make a failure print the channels as numbers and not as characters.
        EXPECT_EQ(got, c.expected) << int(got.r) << " " << int(got.g) << " " << int(got.b) << " at " << c.factor;
    }
}
