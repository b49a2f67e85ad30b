#include <cmath>
#include <functional>

#include "VelaFixture.h"

using namespace vela;

namespace vela_test {
namespace {

class ActionsTest : public VelaTest {};

TEST_F(ActionsTest, IntervalEndsAtFirstUpdateAtOrAfterItsDurationOnExactEndValue) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->setPosition(10, 20);
    // 0.22 s is 13.2 frames, so frame 13 is too early and frame 14 is the first one past the end;
    // the overshoot must not carry the node beyond the target.
    node->runAction(MoveTo::create(0.22f, Vec2(110, -80)));
    frames(13);  // 0.2167 s
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_LT(node->getPositionX(), 110.0f);
    frames(1);  // 0.2333 s: the first update at or after 0.22 s
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(110, -80));

    // A duration of a whole number of frames ends on that frame, despite float sums.
    node->runAction(FadeTo::create(0.5f, 0));
    frames(29);
    EXPECT_GT(node->getOpacity(), 0);
    frames(1);
    EXPECT_EQ(node->getOpacity(), 0);
}

// Real frame times can add up to a hair below the duration (a 1/60 s clock always overshoots it,
// so only uneven steps get here): that last step still lands exactly on the end value.
TEST_F(ActionsTest, LastStepJustShortOfTheDurationLandsExactlyOnTheEnd) {
    Scene* scene = runScene();
    Node* moved = Node::create();
    Node* scaled = Node::create();
    Node* faded = Node::create();
    for (Node* n : {moved, scaled, faded}) scene->addChild(n);
    moved->runAction(MoveTo::create(0.5f, Vec2(1000, -700)));
    scaled->runAction(ScaleTo::create(0.5f, 3.0f));
    faded->runAction(FadeTo::create(0.5f, 0));
    Director::getInstance()->step(0.25f);
    // The two steps leave 0.000004 s missing. Without treating this as the end, the move would
    // stand at x = 999.992 and the scale at 2.99998, with the actions still waiting for another
    // frame.
    Director::getInstance()->step(0.25f - 4e-6f);  // 0.499996 s in all
    for (Node* n : {moved, scaled, faded}) EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(moved->getPosition(), Vec2(1000, -700));
    EXPECT_EQ(scaled->getScale(), 3.0f);
    EXPECT_EQ(faded->getOpacity(), 0);
}

TEST_F(ActionsTest, ActionStartedByATouchKeepsTheSameTiming) {
    Scene* scene = runScene();
    Node* block = Node::create();
    scene->addChild(block);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [block](Touch*, Event*) {
        block->runAction(MoveTo::create(0.22f, Vec2(50, 0)));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    // Touches wait for the next frame, so the slide begins inside that frame's step and gets no
    // time from it. Of the 15 frames that follow, the first only starts it and the other 14 cover
    // the 0.22 s, as for a slide started between frames.
    Director::getInstance()->handleTouchBegin(1, 10, 10);
    Director::getInstance()->handleTouchEnd(1, 10, 10);
    frames(1);  // the touch lands at this frame's time; the slide starts from here
    EXPECT_EQ(block->getPositionX(), 0.0f);
    frames(13);
    EXPECT_LT(block->getPositionX(), 50.0f);
    frames(1);
    EXPECT_EQ(block->getPositionX(), 50.0f);
}

TEST_F(ActionsTest, SineEasesFollowTheirCurves) {
    Scene* scene = runScene();
    Node* in = Node::create();
    Node* out = Node::create();
    scene->addChild(in);
    scene->addChild(out);
    in->runAction(EaseSineIn::create(MoveBy::create(1.0f, Vec2(100, 0))));
    out->runAction(EaseSineOut::create(MoveBy::create(1.0f, Vec2(100, 0))));
    struct Case {
        int frame;
        float in, out;
    };
    const float pi = 3.14159265f;
    // The expected x is 100 * (1 - cos(t * pi / 2)) for the slow start and 100 * sin(t * pi / 2)
    // for the slow end. At frame 15, t is 0.25, which gives about 7.61 and 38.27.
    const Case cases[] = {{15, 100 * (1 - std::cos(0.25f * pi / 2)), 100 * std::sin(0.25f * pi / 2)},
                          {30, 100 * (1 - std::cos(0.5f * pi / 2)), 100 * std::sin(0.5f * pi / 2)},
                          {45, 100 * (1 - std::cos(0.75f * pi / 2)), 100 * std::sin(0.75f * pi / 2)},
                          {60, 100, 100}};
    int at = 0;
    for (const Case& c : cases) {
        frames(c.frame - at);
        at = c.frame;
        EXPECT_NEAR(in->getPositionX(), c.in, 0.01f) << "frame " << c.frame;
        EXPECT_NEAR(out->getPositionX(), c.out, 0.01f) << "frame " << c.frame;
    }
    EXPECT_EQ(in->getPositionX(), 100.0f);
    EXPECT_EQ(out->getPositionX(), 100.0f);
}

TEST_F(ActionsTest, SequenceAndSpawnOfMixedLengthsKeepEveryStepOnTime) {
    Scene* scene = runScene();
    Node* node = Node::create();
    Node* other = Node::create();
    scene->addChild(node);
    scene->addChild(other);
    std::vector<std::pair<std::string, unsigned>> calls;
    // Builds a step that records its name and the frame it runs in. The list is captured by
    // reference and must outlive the sequence.
    auto mark = [&](const char* what) {
        return CallFunc::create(
            [&calls, what] { calls.emplace_back(what, Director::getInstance()->getTotalFrames()); });
    };
    node->setVisible(false);
    node->runAction(Sequence::create(
        Show::create(), mark("shown"),
        Spawn::create(MoveTo::create(0.3f, Vec2(30, 0)), ScaleTo::create(0.1f, 2.0f),
                      TargetedAction::create(other, TintTo::create(0.2f, Color3B(255, 0, 0)))),
        mark("spawned"), DelayTime::create(0.5f), mark("waited"), Place::create(Vec2(-5, -5)), Hide::create(),
        mark("end"), nullptr));
    frames(1);
    EXPECT_TRUE(node->isVisible());
    frames(6);  // 0.1167 s: the scale part is over and holds its end
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_LT(node->getPositionX(), 30.0f);
    frames(6);  // 0.2167 s: the targeted tint is over
    EXPECT_EQ(other->getColor(), Color3B(255, 0, 0));
    frames(60);
    // The spawn lasts as long as its longest part, 0.3 s or 18 frames, and the delay adds 30 more.
    // Steps without duration run in the same update as the end of the step before them, so waited
    // and end share frame 48.
    const std::vector<std::pair<std::string, unsigned>> expected = {
        {"shown", 1}, {"spawned", 18}, {"waited", 48}, {"end", 48}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(node->getPosition(), Vec2(-5, -5));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    Scene* scene = runScene();
    Node* pointer = Node::create();
    scene->addChild(pointer);
    std::vector<unsigned> pulses;
    // One pulse of 0.7 s: 0.6 s of fading and growing, then 0.1 s of waiting, then a reset.
    pointer->runAction(RepeatForever::create(Sequence::create(
        Spawn::create(ScaleTo::create(0.5f, 1.8f), FadeTo::create(0.6f, 0)), DelayTime::create(0.1f),
        CallFunc::create([&] { pulses.push_back(Director::getInstance()->getTotalFrames()); }),
        ScaleTo::create(0, 0.65f), FadeTo::create(0, 255))));
    // A round of 0.7 s takes 42 frames. If the time left over at the end of a round were dropped,
    // rounding could push a later pulse to frame 85 or 127.
    frames(42 * 3);
    EXPECT_EQ(pulses, (std::vector<unsigned>{42, 84, 126}));
    // The zero-length resets run in the same update as the pulse, which is why opacity and scale
    // are already back at frame 126.
    EXPECT_EQ(pointer->getOpacity(), 255);
    EXPECT_EQ(pointer->getScaleX(), 0.65f);
    pointer->stopAllActions();
    frames(30);
    EXPECT_EQ(pulses.size(), 3u);
}

// What a relaid screen needs: everything under way at its end at once, the actions that the
// ends start included, the endless ones left running; a paused node's actions wait.
TEST_F(ActionsTest, FinishingEndingActionsPlaysChainsToTheirEndAndLeavesEndlessOnes) {
    Scene* scene = runScene();
    Node* block = Node::create();
    Node* pulse = Node::create();
    Node* paused = Node::create();
    for (Node* n : {block, pulse, paused}) scene->addChild(n);
    int chained = 0;
    // A slide whose end starts the next slide, three times over, as a hint replay does.
    std::function<void()> slide = [&] {
        if (++chained > 3) return;
        block->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), CallFunc::create([&] { slide(); })));
    };
    slide();
    pulse->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.5f, 0), FadeTo::create(0, 255))));
    paused->runAction(MoveBy::create(1.0f, Vec2(0, 50)));
    Director::getInstance()->getActionManager()->pauseTarget(paused);
    frames(3);

    ActionManager* actions = Director::getInstance()->getActionManager();
    EXPECT_TRUE(actions->finishEndingActions());
    EXPECT_EQ(block->getPosition(), Vec2(30, 0));
    EXPECT_EQ(chained, 4);
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(block), 0u);
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(pulse), 1u);
    EXPECT_EQ(paused->getPositionY(), 0.0f) << "a paused node is not moved";
    // A chain that never ends is given up on, not followed for ever.
    std::function<void()> again = [&] {
        block->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { again(); })));
    };
    again();
    EXPECT_FALSE(actions->finishEndingActions(50));
}

TEST_F(ActionsTest, CallbacksMayStopActionsIncludingTheirOwnSequence) {
    Scene* scene = runScene();
    Node* node = Node::create();
    Node* mover = Node::create();
    scene->addChild(node);
    scene->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    int after = 0;
    // The callback fires on frame 6 and removes the very sequence that is calling it, then starts
    // a new action on the same node. The sequence has to stay valid until the call returns, skip
    // its remaining steps and leave the new move alone.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         mover->stopAllActions();
                                         node->stopAllActions();
                                         node->runAction(MoveTo::create(0.1f, Vec2(5, 5)));
                                     }),
                                     CallFunc::create([&] { ++after; })));
    frames(6);
    const float stoppedAt = mover->getPositionX();
    // Left running, the mover would cover 12 more units in these frames; the new move needs 6 of
    // them.
    frames(12);
    EXPECT_EQ(after, 0);  // the rest of the stopped sequence never ran
    EXPECT_EQ(mover->getPositionX(), stoppedAt);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
}

TEST_F(ActionsTest, SequenceCallbackCanReplaceTheScene) {
    Scene* first = runScene();
    Scene* second = Scene::create();
    Node* node = Node::create();
    first->addChild(node);
    node->retain();  // the old scene and its nodes go once it is replaced
    int later = 0;
    // The scene change waits until the running update is finished, so the second callback still
    // runs. The MoveBy that follows would last another second and is there to be cut off by the
    // cleanup.
    node->runAction(
        Sequence::create(CallFunc::create([second] { Director::getInstance()->replaceScene(second); }),
                         CallFunc::create([&] { ++later; }), MoveBy::create(1.0f, Vec2(10, 0))));
    frames(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    EXPECT_EQ(later, 1);                               // the step that replaced finished its frame
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);  // and the old scene's actions stopped with it
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->release();
}

TEST_F(ActionsTest, RemovedNodeStopsItsActionsAndPausedLoopStopsTime) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    // The extra reference keeps the node alive for the check after its parent has let go of it.
    node->retain();
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();

    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    Director::getInstance()->stopAnimation();
    frames(60);
    EXPECT_EQ(mover->getPositionX(), 0.0f);
    Director::getInstance()->startAnimation();
    // The 60 stopped frames are not made up for: the move needs its full 30 frames from here.
    frames(30);
    EXPECT_EQ(mover->getPositionX(), 30.0f);

    // The time scale stretches time for everything on the scheduler.
    Director::getInstance()->getScheduler()->setTimeScale(0.5f);
    mover->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    frames(30);
    // At half speed 30 frames count as 0.25 s, half of the move, so x is 30 + 15.
    EXPECT_NEAR(mover->getPositionX(), 45.0f, 0.01f);
    frames(30);
    EXPECT_EQ(mover->getPositionX(), 60.0f);
    Director::getInstance()->getScheduler()->setTimeScale(1.0f);
}

TEST_F(ActionsTest, TimersFireOnTimeOnlyWhileTheirNodeRuns) {
    Scene* scene = runScene();
    Node* node = Node::create();
    node->retain();  // kept out of the scene for a while
    std::vector<unsigned> once, every;
    node->scheduleOnce([&](float) { once.push_back(Director::getInstance()->getTotalFrames()); }, 0.5f,
                       "once");
    node->schedule(
        [&](float) {
            every.push_back(Director::getInstance()->getTotalFrames());
            if (every.size() == 3) node->unschedule("every");  // from inside its own call
        },
        0.25f, "every");
    frames(60);  // not in the scene yet: nothing runs
    EXPECT_TRUE(once.empty());
    scene->addChild(node);
    frames(60);
    // Waiting time starts when the node enters the scene at frame 60: 0.5 s later is frame 90, and
    // steps of 0.25 s give 75, 90 and 105. Frame 120 would be next, but the timer has removed
    // itself by then.
    EXPECT_EQ(once, (std::vector<unsigned>{90}));
    EXPECT_EQ(every, (std::vector<unsigned>{75, 90, 105}));
    node->schedule([](float) {}, 1.0f, "later");
    EXPECT_TRUE(Director::getInstance()->getScheduler()->isScheduled("later", node));
    node->removeFromParent();  // cleanup drops its timers
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isScheduled("later", node));
    node->release();
}

}  // namespace
}  // namespace vela_test
