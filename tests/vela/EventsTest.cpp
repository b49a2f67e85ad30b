/*
 * Drives input from raw Director calls, through listeners and menus, and checks who hears what and
 * in which order. Touches, keys and wheel turns handed to the Director wait until frames() runs;
 * listeners then append to the shared seen list, which a test compares and clears between stages.
 * Custom events do not wait: their listeners have run by the time dispatch returns. The menu
 * fixture builds on the event fixture, so a plain listener can sit behind the buttons and show
 * what gets past them. Raw positions are frame pixels, twice the design points, with y counted
 * from the top.
 */
#include <algorithm>

#include "VelaFixture.h"

using namespace vela;

namespace vela_test {
namespace {

class EventsTest : public VelaTest {
  protected:
    // A full-screen node with a listener that records "<name>:<phase>".
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        // The callbacks run long after this method has returned, so name and claim are captured by
        // value; capturing them by reference would leave them dangling. Only the fixture is
        // reached through a pointer, to get at seen. None of the callbacks looks at the touch
        // position, which is what makes the node act as full-screen.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            seen.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { seen.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { seen.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { seen.push_back(name + ":cancelled"); };
        // Ties the listener to the node, so its turn follows the node's place in the drawing order
        // and it goes when the node is removed from its parent.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Frame pixels (top-left origin) of a design point on the 640 x 960 test frame.
    static void tap(float x, float y) {
        // Undoes the frame mapping: design (10, 10) becomes frame (20, 940). Begin and end are
        // both queued before the single frame, so one frame has to deliver a whole tap. Touch id 1
        // is reused from tap to tap, which works because each tap ends its touch.
        Director::getInstance()->handleTouchBegin(1, x * 2, 960 - y * 2);
        Director::getInstance()->handleTouchEnd(1, x * 2, 960 - y * 2);
        frames(1);
    }
    // One list for all listeners of a test, since the order between different listeners is what
    // the tests compare.
    std::vector<std::string> seen;
};

TEST_F(EventsTest, FrontMostListenerFirstClaimingAndSwallowing) {
    Scene* scene = runScene();
    Node* back = Node::create();
    Node* front = Node::create();
    Node* top = Node::create();
    scene->addChild(top, 10);  // added first but drawn last: front-most
    scene->addChild(back);
    scene->addChild(front);
    // Registered back to front, the reverse of the order expected below, so a dispatcher that went
    // by registration order would fail here.
    listen(back, "back", true, false);
    listen(front, "front", true, false);
    EventListenerTouchOneByOne* topListener = listen(top, "top", false, false);

    // A touch keeps its id from begin to end; 7 ties the move and the end to the listeners that
    // claimed this begin. Returning false from began gives up the rest of the touch, so top has no
    // moved or ended record.
    Director::getInstance()->handleTouchBegin(7, 100, 100);
    Director::getInstance()->handleTouchMove(7, 120, 100);
    Director::getInstance()->handleTouchEnd(7, 120, 100);
    frames(1);
    // Top declines; front and back both claim (no swallowing) and both hear the rest, front first.
    EXPECT_EQ(seen, (std::vector<std::string>{"top:began", "front:began", "back:began", "front:moved",
                                              "back:moved", "front:ended", "back:ended"}));

    seen.clear();
    Director::getInstance()->getEventDispatcher()->removeEventListener(topListener);
    // Lifts front to 20 while it already has a listener, so the dispatcher has to cope with an
    // order that changes after registration. It stays ahead of back, which is still at 0.
    front->setLocalZOrder(20);
    // A second listener on the same node, and the first in this test that swallows. Both claim the
    // touch, so both hear its end.
    auto* swallower = listen(front, "swallower", true, true);
    (void)swallower;
    tap(10, 10);
    // Same node: registration order; the swallowing claim stops the touch before "back".
    EXPECT_EQ(seen,
              (std::vector<std::string>{"front:began", "swallower:began", "front:ended", "swallower:ended"}));

    seen.clear();
    // With front gone, nothing swallows any more and the tap gets through to back, the one
    // listener left.
    front->removeFromParent();  // its listeners go with it
    tap(10, 10);
    EXPECT_EQ(seen, (std::vector<std::string>{"back:began", "back:ended"}));
}

TEST_F(EventsTest, DisabledListenerHearsNothingAndLosesItsTouch) {
    Scene* scene = runScene();
    EventListenerTouchOneByOne* l = listen(scene, "scene", true, true);
    // Switched off before any touch exists: not even the began callback may run.
    l->setEnabled(false);
    tap(5, 5);
    EXPECT_TRUE(seen.empty());
    l->setEnabled(true);
    // Claimed while enabled, so from here the listener holds touch 1 when it is switched off
    // again.
    Director::getInstance()->handleTouchBegin(1, 10, 10);
    frames(1);
    // The end arrives while the listener is off, so it is not heard and is not kept for later.
    // Switching off sends no cancelled record either.
    l->setEnabled(false);
    Director::getInstance()->handleTouchEnd(1, 10, 10);
    frames(1);
    l->setEnabled(true);
    // The same touch id after re-enabling: the old claim must not come back to life, so the list
    // stays at the single began.
    Director::getInstance()->handleTouchMove(1, 10, 10);
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"scene:began"}));
}

TEST_F(EventsTest, TouchesArriveInDesignPointsFromTopLeftFramePixels) {
    Scene* scene = runScene();
    Vec2 at;
    auto* l = EventListenerTouchOneByOne::create();
    // Writes to the local by reference, so the frame that delivers the touch has to run inside
    // this test. Returning false is enough, as only the began position matters.
    l->onTouchBegan = [&](Touch* t, Event*) {
        at = t->getLocation();
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    // Frame (40, 100) is x 40 / 2 = 20 and y (960 - 100) / 2 = 430 in design points.
    Director::getInstance()->handleTouchBegin(1, 40, 100);
    frames(1);
    EXPECT_EQ(at, Vec2(20, 430));
}

TEST_F(EventsTest, CustomListenersAreSafeToAddAndRemoveDuringDispatch) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    std::vector<std::string> calls;
    // Captured by reference in the first callback, which therefore sees the pointer assigned
    // further down, not this null. The assignment must come before the first dispatch.
    EventListenerCustom* second = nullptr;
    d->addCustomEventListener("kry48", [&](EventCustom* e) {
        // User data travels as an untyped pointer, so this cast has to match the type given to
        // dispatchCustomEvent. The dispatch of kry46 passes none, and its callback does not look.
        auto* map = static_cast<ValueMap*>(e->getUserData());
        calls.push_back("first:" + map->at("data").asString());
        d->removeEventListener(second);          // removed before its turn: not called
        d->removeCustomEventListeners("kry48");  // every one, itself included
        // Runs after the callback has removed its own listener and still reads its captures, so
        // the dispatcher has to keep the callback alive until it returns. The listener added here
        // must wait for the next dispatch, or "late" would show up in the first result.
        d->addCustomEventListener("kry48", [&](EventCustom*) { calls.push_back("late"); });
    });
    second = d->addCustomEventListener("kry48", [&](EventCustom*) { calls.push_back("second"); });
    d->addCustomEventListener("kry46", [&](EventCustom*) { calls.push_back("other"); });

    // Can live on the stack because the dispatch calls the listeners before it returns.
    ValueMap data{{"data", Value("abc")}};
    d->dispatchCustomEvent("kry48", &data);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:abc"}));
    // The first two listeners are gone and the one added during the last dispatch is now in place,
    // so just "late" is appended.
    d->dispatchCustomEvent("kry48", &data);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:abc", "late"}));
    // Removing by the other name must have left this listener alone.
    d->dispatchCustomEvent("kry46");
    EXPECT_EQ(calls.back(), "other");
}

TEST_F(EventsTest, CustomListenersHearInFixedPriorityOrder) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    std::vector<std::string> calls;
    // Builds a listener without registering it, so the priority can be chosen at the call. The
    // name is kept as a bare pointer, which holds because the callers pass string literals.
    auto listener = [&](const char* name) {
        return EventListenerCustom::create("kry46", [&calls, name](EventCustom*) { calls.push_back(name); });
    };
    // Added in the order 5, -3, 1, 1 and heard as -3, 1, 1, 5: lower numbers go first, and equal
    // ones keep the order in which they were added.
    d->addEventListenerWithFixedPriority(listener("late"), 5);
    d->addEventListenerWithFixedPriority(listener("early"), -3);
    d->addCustomEventListener("kry46", [&](EventCustom*) { calls.push_back("default"); });  // priority 1
    d->addEventListenerWithFixedPriority(listener("default, added later"), 1);
    d->dispatchCustomEvent("kry46");
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "default", "default, added later", "late"}));
}

TEST_F(EventsTest, KeysAndTheWheelComeInTouchOrderAfterTheInputBeforeThem) {
    Scene* scene = runScene();
    Node* back = Node::create();
    Node* front = Node::create();
    scene->addChild(front, 10);
    scene->addChild(back);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Registers a recording key listener on a node or, when node is null, at a fixed priority;
    // fixed is ignored if there is a node. A press is recorded as "name:down code/modifiers", a
    // release without either number.
    auto keys = [&](Node* node, const std::string& name, int fixed) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [this, name](EventKeyboard* e) {
            seen.push_back(name + ":down " + std::to_string(static_cast<int>(e->getKeyCode())) + "/" +
                           std::to_string(e->getModifiers()));
            if (name == "front" && e->getKeyCode() == KeyCode::X) e->stopPropagation();
        };
        l->onKeyReleased = [this, name](EventKeyboard*) { seen.push_back(name + ":up"); };
        if (node) {
            dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        } else {
            dispatcher->addEventListenerWithFixedPriority(l, fixed);
        }
        return l;
    };
    keys(back, "back", 0);
    EventListenerKeyboard* frontKeys = keys(front, "front", 0);
    // A fixed priority of -1 comes ahead of the node listeners, so "first" leads in each key's
    // records although it is registered last.
    keys(nullptr, "first", -1);
    auto* wheel = EventListenerMouse::create();
    wheel->onMouseScroll = [this](EventMouse* e) {
        // std::to_string writes six decimals, which is why -1.5 is expected as "-1.500000" below.
        seen.push_back("wheel " + std::to_string(e->getScrollY()));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(wheel, back);
    listen(back, "touch", true, false);

    // Nothing turned and no key are no input at all.
    frames(1);
    // Empty input must not be queued: the Director has to remain still, as it was after the frame
    // before.
    Director::getInstance()->handleScroll(0.0f);
    Director::getInstance()->handleKeyDown(KeyCode::NONE, 0);
    EXPECT_TRUE(Director::getInstance()->isStill());

    // Five inputs of three kinds go into one frame. Handling them kind by kind would put the
    // touch's end before the key press, so the expected list holds the dispatcher to the order of
    // arrival.
    Director::getInstance()->handleTouchBegin(1, 10, 10);
    Director::getInstance()->handleKeyDown(KeyCode::ESCAPE, KeyModifier::SHIFT);
    Director::getInstance()->handleTouchEnd(1, 10, 10);
    Director::getInstance()->handleKeyUp(KeyCode::ESCAPE, 0);
    Director::getInstance()->handleScroll(-1.5f);
    EXPECT_TRUE(seen.empty()) << "delivered before the frame";
    frames(1);
    // Codes are taken from the enum instead of being written out, so renumbering the keys does not
    // break the test.
    const std::string escape = std::to_string(static_cast<int>(KeyCode::ESCAPE));
    EXPECT_EQ(seen, (std::vector<std::string>{"touch:began", "first:down " + escape + "/1",
                                              "front:down " + escape + "/1", "back:down " + escape + "/1",
                                              "touch:ended", "first:up", "front:up", "back:up",
                                              "wheel -1.500000"}));

    // A listener may keep a key from those behind it; a switched-off one hears nothing.
    seen.clear();
    // The stop comes from front, so back misses X, while "first" has already had its turn and
    // still records it.
    Director::getInstance()->handleKeyDown(KeyCode::X, 0);
    frames(1);
    frontKeys->setEnabled(false);
    Director::getInstance()->handleKeyDown(KeyCode::A, 0);
    frames(1);
    const std::string x = std::to_string(static_cast<int>(KeyCode::X));
    const std::string a = std::to_string(static_cast<int>(KeyCode::A));
    EXPECT_EQ(seen, (std::vector<std::string>{"first:down " + x + "/0", "front:down " + x + "/0",
                                              "first:down " + a + "/0", "back:down " + a + "/0"}));
    frontKeys->setEnabled(true);

    // During a scene switch (input off) keys and the wheel reach no one.
    seen.clear();
    // The frame runs while input is off, so the key and the scroll are due for delivery then and
    // must be dropped. Input is switched back on afterwards, as the setting belongs to the shared
    // dispatcher.
    dispatcher->setTouchEnabled(false);
    Director::getInstance()->handleKeyDown(KeyCode::A, 0);
    Director::getInstance()->handleScroll(1);
    frames(1);
    dispatcher->setTouchEnabled(true);
    EXPECT_TRUE(seen.empty());
}

class MenuTest : public EventsTest {
  protected:
    // The vector is held by reference in the item's callback and must outlive any press; the text
    // is copied. The given size of 40 x 20 points is the box that the position sums in the tests
    // rest on.
    MenuItemLabel* button(const std::string& text, std::vector<std::string>& pressed) {
        // No font in this folder: the label draws nothing but still has its box.
        Label* label = Label::createWithTTF(text, "fonts/none.ttf", 14, Size(40, 20));
        auto* item = MenuItemLabel::create(label, [&pressed, text](Ref*) { pressed.push_back(text); });
        return item;
    }
};

TEST_F(MenuTest, EnlargedTouchAreaDisabledItemsAndPressedLook) {
    Scene* scene = runScene();
    std::vector<std::string> pressed;
    MenuItemLabel* undo = button("UNDO", pressed);
    undo->setPosition(100, 100);   // covers 80..120 x 90..110
    // The margin is a total per axis, half of it on either side: 20 in x adds 10 left and 10
    // right, 10 in y adds 5 below and 5 above.
    undo->setTouchMargin(20, 10);  // now 70..130 x 85..115
    MenuItemLabel* hints = button("HINTS", pressed);
    hints->setPosition(200, 100);
    // The item list is variadic and ends at the nullptr, which must not be left out.
    Menu* menu = Menu::create(undo, hints, nullptr);
    scene->addChild(menu);
    // Sits on the scene behind the menu and swallows nothing, so an empty seen means that the menu
    // kept the touch.
    listen(scene, "board", true, false);

    struct Case {
        float x, y;
        bool hit;
    };
    // With an area of 70..130 x 85..115, x 72 and the corner point (128, 113) lie inside the
    // margin but outside the label itself, while x 68 and y 117 miss by 2 points.
    const Case cases[] = {
        {100, 100, true}, {72, 100, true}, {128, 113, true}, {68, 100, false}, {100, 117, false}};
    for (const Case& c : cases) {
        pressed.clear();
        seen.clear();
        tap(c.x, c.y);
        EXPECT_EQ(pressed.size(), c.hit ? 1u : 0u) << c.x << "," << c.y;
        // The menu swallows what it takes; the board below hears the rest.
        EXPECT_EQ(seen.empty(), c.hit) << c.x << "," << c.y;
    }

    // Pressed: darkened until released; sliding off and releasing elsewhere activates nothing.
    pressed.clear();
    // Frame (200, 760) is design (100, 100), the middle of UNDO. The slide to frame x 600 is
    // design x 300, which is off both buttons.
    Director::getInstance()->handleTouchBegin(1, 200, 960 - 200);
    frames(1);
    EXPECT_TRUE(undo->isSelected());
    Director::getInstance()->handleTouchMove(1, 600, 960 - 200);
    frames(1);
    EXPECT_FALSE(undo->isSelected());
    Director::getInstance()->handleTouchEnd(1, 600, 960 - 200);
    frames(1);
    EXPECT_TRUE(pressed.empty());

    undo->setEnabled(false);
    // The neighbour is tapped as well, to show that one disabled item does not switch off its
    // menu.
    tap(100, 100);
    EXPECT_TRUE(pressed.empty());
    tap(200, 100);
    EXPECT_EQ(pressed, (std::vector<std::string>{"HINTS"}));
    menu->setEnabled(false);
    tap(200, 100);
    // The list is not cleared from here on, so a size of 1 means that the press of HINTS was the
    // last one counted.
    EXPECT_EQ(pressed.size(), 1u);
    menu->setEnabled(true);
    menu->setVisible(false);
    tap(200, 100);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuTest, SpriteItemDarkensInTheDrawListWhilePressed) {
    Scene* scene = runScene();
    const uint8_t white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                  255, 255, 255, 255, 255, 255, 255, 255};
    // White texels leave the quad's colour as the sole source of the tint, and that colour is what
    // the draw list is checked for.
    Sprite* base = Sprite::createWithTexture(Texture2D::createWithRGBA(white, 2, 2, "white"));
    base->setColor(Color3B(200, 100, 50));
    int presses = 0;
    // No second sprite is given for the pressed state, so the item has to show it by darkening the
    // base.
    auto* item = MenuItemSprite::create(base, nullptr, [&](Ref*) { ++presses; });
    item->setPosition(50, 50);
    // Unlike the margin, padding counts in full on either side: the sprite covers 49..51, so the
    // area is 41..59 and the touch at 58 hits. Half of 8 would end at 55.
    item->setTouchPadding(8, 8);
    scene->addChild(Menu::create(item, nullptr));
    Director::getInstance()->handleTouchBegin(1, 2 * 58,
                                              960 - 2 * 50);  // 8 points right of the 2-point sprite
    frames(1);
    ASSERT_EQ(Director::getInstance()->getDrawList().quads().size(), 1u);
    // The darkening multiplies the sprite's own colour instead of replacing it. The expected value
    // repeats the integer division by 255, rounding down for each channel.
    const uint8_t dark = Color3B::WHITE.scaled(MenuItem::PRESSED_DARKEN).r;
    EXPECT_EQ(Director::getInstance()->getDrawList().quads()[0].corners[0].color.rgb(),
              Color3B(200 * dark / 255, 100 * dark / 255, 50 * dark / 255));
    // Released at the same point, so this counts as a press, and the colour must return exactly,
    // with no loss from scaling down and up.
    Director::getInstance()->handleTouchEnd(1, 2 * 58, 960 - 2 * 50);
    frames(1);
    EXPECT_EQ(Director::getInstance()->getDrawList().quads()[0].corners[0].color.rgb(),
              Color3B(200, 100, 50));
    EXPECT_EQ(presses, 1);
}

TEST_F(EventsTest, SwipeRecogniserClassifiesByDominantAxisAndMask) {
    Scene* scene = runScene();
    auto* swipe = SwipeGestureRecognizer::create();
    swipe->setDirection(SWIPE_LEFT);
    std::vector<Swipe> swipes;
    swipe->setTarget([&](const Swipe& s) { swipes.push_back(s); });
    scene->addChild(swipe);
    listen(scene, "scene", true, false);

    // Sends a begin and an end with no move between them, so a swipe must be worked out from the
    // end position. The begin has its own frame, and stepsOfFrames lets time pass before the end.
    auto drag = [&](Vec2 from, Vec2 to, int stepsOfFrames) {
        Director::getInstance()->handleTouchBegin(1, from.x * 2, 960 - from.y * 2);
        frames(1);
        frames(stepsOfFrames);
        Director::getInstance()->handleTouchEnd(1, to.x * 2, 960 - to.y * 2);
        frames(1);
    };
    // Displacement (-50, -10). The begin is delivered in one frame, five more pass and the end
    // comes in the next, so the duration is 6 frames of 1/60 second.
    drag({200, 200}, {150, 190}, 5);  // left, dominant
    drag({200, 200}, {195, 200}, 0);  // too short
    drag({200, 200}, {250, 200}, 0);  // right: not in the mask
    // Displacement (-10, 60): it does go left, but the larger axis decides, and up is not in the
    // mask.
    drag({200, 200}, {190, 260}, 0);  // up dominates
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0].direction, SWIPE_LEFT);
    // The reported location is where the touch began, not where it ended.
    EXPECT_EQ(swipes[0].location, Vec2(200, 200));
    EXPECT_EQ(swipes[0].displacement, Vec2(-50, -10));
    EXPECT_NEAR(swipes[0].duration, 6.0 / 60.0, 1e-6);
    // Not cancelling: the scene's own listener heard every touch to its end.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "scene:ended"), 4);

    EXPECT_EQ(SwipeGestureRecognizer::classify({0, -12}), SWIPE_DOWN);
    EXPECT_EQ(SwipeGestureRecognizer::classify({10, 0}), SWIPE_RIGHT);
    // Neither axis goes far enough, which gives 0, no direction; 10 points along one axis were
    // enough just above.
    EXPECT_EQ(SwipeGestureRecognizer::classify({6, 7}), 0);

    seen.clear();
    swipe->setCancelsTouchesInView(true);
    // Same listener, but the recognised swipe now takes the touch over: the scene hears cancelled
    // in place of ended, not both.
    drag({200, 200}, {100, 200}, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"scene:began", "scene:cancelled"}));
}

TEST_F(EventsTest, SwipeAddedAfterTheScenesListenerCancelsItOnAQuickSwipe) {
    // The scene's own listener is there first; a quick swipe reports nothing but its end.
    Scene* scene = runScene();
    listen(scene, "scene", true, false);
    auto* swipe = SwipeGestureRecognizer::create();
    swipe->setDirection(SWIPE_LEFT);
    swipe->setCancelsTouchesInView(true);
    int swipes = 0;
    swipe->setTarget([&](const Swipe&) { ++swipes; });
    scene->addChild(swipe);
    Director::getInstance()->handleTouchBegin(1, 400, 400);
    frames(1);
    // From design x 200 to 100, a swipe of 100 points left, recognised when the end arrives. The
    // scene's listener must not have been given that end already, even though it was registered
    // first.
    Director::getInstance()->handleTouchEnd(1, 200, 400);
    frames(1);
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"scene:began", "scene:cancelled"}));
}

TEST_F(MenuTest, AKeyPressesAnItemOnlyWhereAFingerCould) {
    Scene* scene = runScene();
    std::vector<std::string> pressed;
    MenuItemLabel* undo = button("UNDO", pressed);
    undo->setPosition(100, 100);
    MenuItemLabel* other = button("OTHER", pressed);
    Menu* menu = Menu::create(undo, nullptr);
    Menu* elsewhere = Menu::create(other, nullptr);
    scene->addChild(menu);
    scene->addChild(elsewhere);

    struct Case {
        // Names the case in a failure message, since all cases run through the same checks.
        const char* what;
        std::function<void()> make;
        bool presses;
    };
    // Items are 40 points wide and centred on their position: at x -400 the box is -420..-380,
    // wholly off the screen, while at -10 it is -30..10 and a finger could still reach the right
    // part.
    const Case cases[] = {
        {"shown and enabled", [] {}, true},
        {"menu disabled", [&] { menu->setEnabled(false); }, false},
        {"menu hidden", [&] { menu->setVisible(false); }, false},
        {"item hidden", [&] { undo->setVisible(false); }, false},
        {"item disabled", [&] { undo->setEnabled(false); }, false},
        {"slid off the screen", [&] { undo->setPosition(-400, 100); }, false},
        {"half on the screen", [&] { undo->setPosition(-10, 100); }, true},
    };
    for (const Case& c : cases) {
        pressed.clear();
        c.make();
        // Asked before the press, so the answer and the outcome are compared in the same state.
        EXPECT_EQ(menu->canPress(undo), c.presses) << c.what;
        EXPECT_EQ(menu->pressItem(undo), c.presses) << c.what;
        EXPECT_EQ(pressed.size(), c.presses ? 1u : 0u) << c.what;
        // Puts back whatever the case changed, so that each case differs from the normal state in
        // one thing only.
        menu->setEnabled(true);
        menu->setVisible(true);
        undo->setVisible(true);
        undo->setEnabled(true);
        undo->setPosition(100, 100);
    }
    // Only a menu's own items.
    pressed.clear();
    // This item is enabled and has a menu, but a different one, so the refusal comes from
    // ownership. Null is refused the same way.
    EXPECT_FALSE(menu->pressItem(other));
    EXPECT_FALSE(menu->pressItem(nullptr));
    EXPECT_TRUE(pressed.empty());
}

}  // namespace
}  // namespace vela_test
