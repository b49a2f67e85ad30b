// Keys on the real scenes, against the touches they stand for: each case plays the touch in one
// world and the key in another, from the same start, and the two must end alike (scene, board,
// pop-up, switches, the sounds played); a third world that does neither says whether anything
// happened at all. Then the focus ring itself, M everywhere, and how the focus moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "game/board/Tables.h"
#include "game/popups/SettingsLayer.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/ui/KeyFocus.h"
#include "game/ui/Style.h"
#include "tests/scenes/PopupWorld.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Sprite.h"
#include "vela/event/Event.h"

using popup_test::startPlay;
using popup_test::World;
using vela::KeyCode;
using vela::Vec2;

namespace {

// Every world in these tests is built at this one size, so positions and layout match between the
// touch run and the key run of a case.
constexpr float kFrameW = 640;
constexpr float kFrameH = 1136;
constexpr int kPlayLevel = 12;

// Down and up are sent back to back with no frame between them, so a press never counts as a held
// key here. The frame stepped afterwards lets the scene react before the caller looks at it.
void pressKey(World& world, KeyCode key, int modifiers = 0) {
    // Lands in the second frame, as a tap's release does.
    world.steps(1);
    vela::Director::getInstance()->handleKeyDown(key, modifiers);
    vela::Director::getInstance()->handleKeyUp(key, modifiers);
    world.steps(1);
}

// Negative notches stand for NEXT and positive ones for PREV in the cases below. The 2.5 used
// there must still turn one page only, because it is compared with a single tap on the arrow.
void turnWheel(World& world, float notches) {
    world.steps(1);
    vela::Director::getInstance()->handleScroll(notches);
    world.steps(1);
}

// Asks the running scene each time instead of keeping a pointer, since a key may have replaced the
// scene. Null for any other kind of scene.
KeyFocusRing* ringOf(World& world) {
    if (auto* play = dynamic_cast<GameScene*>(world.running())) return play->getKeyFocusRing();
    if (auto* levels = dynamic_cast<LevelSelectionScene*>(world.running())) return levels->getKeyFocusRing();
    return nullptr;
}

// Tab until the ring rests on `id`; false when it never does.
bool tabTo(World& world, int id) {
    // The limit ends the search when the id is not among the targets. It has to stay above the
    // number of targets on a scene, or a reachable one would be reported as missing. The ring is
    // checked after each press because the first key may only show it.
    for (int press = 0; press < 12; ++press) {
        pressKey(world, KeyCode::TAB);
        KeyFocusRing* ring = ringOf(world);
        if (ring && ring->isVisible() && ring->getFocusId() == id) return true;
    }
    return false;
}

// The page opened here must have a neighbour on both sides, since the NEXT and PREV cases start
// from it and expect a change. The current level must also be the one on the tile numbered 6,
// which the Escape case taps for comparison.
void openSelection(World& world) {
    world.progressTo(15, 25);
    world.run(LevelSelectionScene::createScene());
    world.wait(0.35);
}

// An option's focus id is its position among the children of optionMenu, so the id is looked up by
// name and the order of the menu may change freely. Needs a GameScene to be running. An unknown
// name fails the test and gives -1.
int optionIndex(World& world, const std::string& name) {
    auto* play = dynamic_cast<GameScene*>(world.running());
    const auto& items = play->getChildByName("settingsLayer")
                            ->getChildByName("contentLayer")
                            ->getChildByName("optionMenu")
                            ->getChildren();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->getName() == name) return static_cast<int>(i);
    ADD_FAILURE() << name;
    return -1;
}

// The board index of the selection's tile numbered n.
int levelTile(World& world, int n) {
    auto* scene = dynamic_cast<LevelSelectionScene*>(world.running());
    for (vela::Sprite* tile : scene->getTileSprites()) {
        // The tag is the number being searched for, while the focus ring counts in board indices,
        // so the scene itself converts the tile's position into an index.
        if (tile->getTag() == n) return scene->getSelectedTileIndexForCoord(tile->getPosition());
    }
    return -1;
}

// The touch counterpart of levelTile: the same tile by its number, but as a point for World::tap.
vela::Vec2 levelFace(World& world, int n) {
    auto* scene = dynamic_cast<LevelSelectionScene*>(world.running());
    for (vela::Sprite* tile : scene->getTileSprites()) {
        if (tile->getTag() == n) return tile->getPosition();
    }
    return {};
}

// What the player can tell apart: the scene and its state, the switches, every sound so far.
std::string snapshot(World& world, bool sounds) {
    // The state is flattened into one string, so a single comparison covers all of it and a
    // mismatch prints both sides in full.
    std::ostringstream out;
    vela::Scene* scene = world.running();
    GameManager* gm = world.manager();
    out << (scene ? scene->getKind() : "none") << " current " << gm->getCurLvlIdx() << " music "
        << gm->getIsMusicOn() << " sound " << gm->getIsSoundOn();
    // Board and hint state exist only in this scene; any other kind adds none of it. The input
    // flag is included so that a key which leaves touches locked is caught even when the board
    // looks right.
    if (auto* play = dynamic_cast<GameScene*>(scene)) {
        const Board& board = play->getBoard();
        out << " board";
        for (int i = 0; i < board.width * board.height; ++i) out << ' ' << board.stateAt(i);
        out << " empty " << board.emptyTileIndex << " undo " << board.canUndo() << " hint "
            << play->isHintPlaying() << '/' << play->getHintStep() << " settings "
            << play->getChildByName("settingsLayer")->isVisible() << " input " << play->isTouchEnabled();
    }
    if (auto* levels = dynamic_cast<LevelSelectionScene*>(scene)) {
        out << " set " << levels->getSetIndex() << " input " << levels->isTouchEnabled();
    }
    // Sounds are listed in the order played, set-up included, so an extra, missing or swapped
    // sound makes the strings differ.
    if (sounds) {
        out << " sounds";
        for (const std::string& s : world.audio.played) out << ' ' << s;
    }
    return out.str();
}

using Step = std::function<void(World&)>;

// setUp is run afresh in each of the three worlds, so it must reach the same state every time.
struct KeyCase {
    const char* what;
    Step setUp;
    Step byTouch;
    Step byKey;
    // Seconds to wait before the snapshot. It must outlast whatever the action starts, such as a
    // slide, a scene change or the hint replay, or the worlds could be compared halfway through.
    // The baseline waits as long, which also lets a set-up that ends in mid-motion finish.
    double settle;
    bool changes;        // false: neither does anything
    // Switched off where the touch needs more taps than the key, as when R stands for MENU
    // followed by RESTART.
    bool sounds = true;  // the sounds must match too
};

// The step runs long after this function has returned, so the arguments are captured by value;
// references would dangle.
Step key(KeyCode k, int modifiers = 0) {
    return [=](World& w) { pressKey(w, k, modifiers); };
}
// Only the name is stored. The node is looked up when the step runs, because each world has its
// own nodes.
Step tapNode(const std::string& name) {
    return [=](World& w) { w.tapNode(name); };
}
// Adds no time between the two steps. Where the second needs the first to have finished moving,
// put a waitFor between them; where a case wants to interrupt a movement, leave it out.
Step then(Step a, Step b) {
    return [=](World& w) {
        a(w);
        b(w);
    };
}
Step waitFor(double seconds) {
    return [=](World& w) { w.wait(seconds); };
}
// For keys with no touch to compare with. The touched world is then a second baseline, and the key
// must leave the game equal to it.
Step nothing() {
    return [](World&) {};
}

// The first entry of the level's move list is a board index. It is a legal move on the starting
// board, so use it before anything else has moved.
std::string firstMoveNode(int level) {
    return "tileSprites[" + std::to_string(levelTable[level].moves[0]) + "]";
}

// Each world has its own block, so it is destroyed before the next is built; the key helpers all
// go through the one shared Director.
void runCase(const KeyCase& c) {
    std::string baseline, touched, keyed;
    {
        World world(kFrameW, kFrameH);
        c.setUp(world);
        world.wait(c.settle);
        baseline = snapshot(world, c.sounds);
    }
    {
        World world(kFrameW, kFrameH);
        c.setUp(world);
        c.byTouch(world);
        world.wait(c.settle);
        touched = snapshot(world, c.sounds);
    }
    {
        World world(kFrameW, kFrameH);
        c.setUp(world);
        c.byKey(world);
        world.wait(c.settle);
        keyed = snapshot(world, c.sounds);
    }
    // Equality alone would also pass if touch and key were both dead. The checks below close that
    // gap: with the key equal to the touch, comparing the touch with the baseline settles whether
    // the key did anything as well.
    EXPECT_EQ(keyed, touched) << c.what;
    if (c.changes) {
        EXPECT_NE(touched, baseline) << c.what << ": the touch did nothing";
    } else {
        EXPECT_EQ(touched, baseline) << c.what << ": expected nothing to happen";
    }
}

const Step kPlay = [](World& w) { startPlay(w, kPlayLevel, kPlayLevel); };
// The wait lets the slide end, since undo is refused while a block moves. kPlay is copied here, so
// it must be defined above this line.
const Step kPlayMoved = then(kPlay, then(tapNode(firstMoveNode(kPlayLevel)), waitFor(0.5)));
const Step kPopUp = then(kPlay, then(tapNode("menuItem"), waitFor(0.5)));
// A new player on the first level, where MENU, UNDO and HINTS are hidden. A returning player is
// set up with a higher second number, as in startPlay(w, 1, 10).
const Step kTutorial = [](World& w) { startPlay(w, 0, 0); };

// The refusal cases end their set-up on a tap with no wait, or only 0.1 s, so the key lands in
// mid-motion. In the slide case all three worlds end with the one move made and still there to
// undo; had Backspace been accepted, the keyed board would be back at the start.
TEST(Keys, PlayAndPopUpKeysDoWhatTheirTouchesDo) {
    const int firstMove = levelTable[kPlayLevel].moves[0];
    const KeyCase cases[] = {
        {"Escape is MENU", kPlay, tapNode("menuItem"), key(KeyCode::ESCAPE), 1.0, true},
        {"Backspace is UNDO", kPlayMoved, tapNode("undoItem"), key(KeyCode::BACKSPACE), 0.5, true},
        {"U is UNDO", kPlayMoved, tapNode("undoItem"), key(KeyCode::U), 0.5, true},
        {"Ctrl+Z is UNDO", kPlayMoved, tapNode("undoItem"), key(KeyCode::Z, vela::KeyModifier::CTRL), 0.5,
         true},
        {"Z alone is nothing", kPlayMoved, nothing(), key(KeyCode::Z), 0.5, false},
        {"H is HINTS", kPlay, tapNode("hintsItem"), key(KeyCode::H), 8.0, true},
        {"Enter on the block with the focus is a tap on it", kPlay, tapNode(firstMoveNode(kPlayLevel)),
         [=](World& w) {
             // A failed ASSERT leaves only this lambda, so Enter is not pressed and runCase still
             // goes on to compare the worlds. A block's focus id is its board index, which is why
             // firstMove can be passed as it is.
             ASSERT_TRUE(tabTo(w, firstMove));
             pressKey(w, KeyCode::ENTER);
         },
         0.5, true},
        {"R is the menu's RESTART", kPlayMoved,
         then(tapNode("menuItem"), then(waitFor(0.5), tapNode("restartItem"))), key(KeyCode::R), 3.0, true,
         false},
        {"a key during a slide is refused as a tap is", then(kPlay, tapNode(firstMoveNode(kPlayLevel))),
         tapNode("undoItem"), key(KeyCode::BACKSPACE), 0.5, false},
        // The settings pop-up.
        {"Escape is CLOSE", kPopUp, tapNode("closeItem"), key(KeyCode::ESCAPE), 1.0, true},
        {"M is MUSIC", kPopUp, tapNode("musicItem"), key(KeyCode::M), 0.2, true},
        {"R is RESTART", kPopUp, tapNode("restartItem"), key(KeyCode::R), 3.0, true},
        {"Enter on SOUND with the focus", kPopUp, tapNode("soundItem"),
         [](World& w) {
             ASSERT_TRUE(tabTo(w, optionIndex(w, "soundItem")));
             pressKey(w, KeyCode::ENTER);
         },
         0.2, true},
        {"Enter on CLOSE with the focus", kPopUp, tapNode("closeItem"),
         [](World& w) {
             ASSERT_TRUE(tabTo(w, optionIndex(w, "closeItem")));
             // Space has to press the option with the focus just as Enter does in the SOUND case.
             pressKey(w, KeyCode::SPACE);
         },
         1.0, true},
        {"UNDO under the pop-up is out of reach", kPopUp, tapNode("undoItem"), key(KeyCode::BACKSPACE), 0.5,
         false},
        {"Escape while the pop-up slides in is refused", then(kPlay, then(tapNode("menuItem"), waitFor(0.1))),
         tapNode("closeItem"), key(KeyCode::ESCAPE), 1.0, false},
        // Hint Mode's replay.
        {"Escape is SKIP", then(kPlay, then(tapNode("hintsItem"), waitFor(2.2))), tapNode("skipItem"),
         key(KeyCode::ESCAPE), 4.0, true},
        {"Enter on SKIP with the focus", then(kPlay, then(tapNode("hintsItem"), waitFor(2.2))),
         tapNode("skipItem"),
         [](World& w) {
             // During the replay SKIP is expected in the ring under id 0.
             ASSERT_TRUE(tabTo(w, 0));
             pressKey(w, KeyCode::ENTER);
         },
         4.0, true},
    };
    for (const KeyCase& c : cases) runCase(c);
}

// A key must not reach a button the player cannot see. The touch runs tap where the hidden button
// is, and neither they nor the keys may change anything.
TEST(Keys, TutorialKeysDoWhatTheirTouchesDo) {
    const int marked = levelTable[0].moves[0];
    const KeyCase cases[] = {
        {"Enter on the marked block is a tap on it", kTutorial,
         tapNode("tileSprites[" + std::to_string(marked) + "]"),
         [=](World& w) {
             ASSERT_TRUE(tabTo(w, marked));
             pressKey(w, KeyCode::ENTER);
         },
         0.6, true},
        {"Escape with MENU hidden is nothing", kTutorial, tapNode("menuItem"), key(KeyCode::ESCAPE), 1.0,
         false},
        {"Backspace with UNDO hidden is nothing", kTutorial, tapNode("undoItem"), key(KeyCode::BACKSPACE),
         0.5, false},
        {"H with HINTS hidden is nothing", kTutorial, tapNode("hintsItem"), key(KeyCode::H), 1.0, false},
        {"R with MENU hidden is nothing", kTutorial, nothing(), key(KeyCode::R), 1.0, false},
        // A returning player sees MENU in the tutorial levels.
        {"Escape is MENU for a returning player", [](World& w) { startPlay(w, 1, 10); }, tapNode("menuItem"),
         key(KeyCode::ESCAPE), 1.0, true},
    };
    for (const KeyCase& c : cases) runCase(c);
}

// In the page-turn case the set-up taps NEXT and does not wait, so the second input arrives while
// the page is turning. After 1.2 s all three worlds must be one page on, not two.
TEST(Keys, SelectionKeysAndTheWheelDoWhatTheirTouchesDo) {
    const Step select = openSelection;
    const KeyCase cases[] = {
        {"Right is NEXT", select, tapNode("nextItem"), key(KeyCode::RIGHT), 1.2, true},
        {"PageDown is NEXT", select, tapNode("nextItem"), key(KeyCode::PAGE_DOWN), 1.2, true},
        {"the wheel toward the player is NEXT", select, tapNode("nextItem"),
         [](World& w) { turnWheel(w, -1); }, 1.2, true},
        {"Left is PREV", select, tapNode("prevItem"), key(KeyCode::LEFT), 1.2, true},
        {"PageUp is PREV", select, tapNode("prevItem"), key(KeyCode::PAGE_UP), 1.2, true},
        {"the wheel away from the player is PREV", select, tapNode("prevItem"),
         [](World& w) { turnWheel(w, 2.5); }, 1.2, true},
        {"a page turn refuses the next as the arrows do", then(select, tapNode("nextItem")),
         tapNode("nextItem"), [](World& w) { turnWheel(w, -1); }, 1.2, false},
        {"Enter on a level with the focus starts it as a tap", select,
         [](World& w) { w.tap(levelFace(w, 3)); },
         [](World& w) {
             ASSERT_TRUE(tabTo(w, levelTile(w, 3)));
             pressKey(w, KeyCode::ENTER);
         },
         1.5, true},
        {"Escape goes back to the level being played", select, [](World& w) { w.tap(levelFace(w, 6)); },
         key(KeyCode::ESCAPE), 1.5, true},
    };
    for (const KeyCase& c : cases) runCase(c);
}

TEST(Keys, TheRingComesWithAKeyFollowsTheFocusAndGoesWithATouch) {
    World world(kFrameW, kFrameH);
    startPlay(world, kPlayLevel, kPlayLevel);
    auto* play = dynamic_cast<GameScene*>(world.running());
    KeyFocusRing* ring = play->getKeyFocusRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible());
    // A reference to the scene's live board, so the later checks see the moves made in between.
    const Board& board = play->getBoard();

    // The first key only brings the ring, onto a block that can move; its centre on the block.
    pressKey(world, KeyCode::ENTER);
    ASSERT_TRUE(ring->isVisible());
    const int first = ring->getFocusId();
    EXPECT_TRUE(board.canMove(first));
    // An empty undo history shows that the key was used up by bringing the ring.
    EXPECT_FALSE(board.canUndo()) << "the first Enter moved a block";
    const Vec2 face =
        play->getTilePositionForIndex(first) + Vec2(0, static_cast<float>(play->getLayout().dotLift));
    const vela::Rect box = ring->getWorldBoundingBox();
    EXPECT_NEAR(box.getMidX(), face.x, 0.5f);
    EXPECT_NEAR(box.getMidY(), face.y, 0.5f);

    // Tab visits every block that can move and comes back round.
    int movable = 0;
    // Counted before any move, as a move changes which blocks are free. With three movable blocks,
    // three Tabs go second, third and back to the first.
    for (int i = 0; i < board.width * board.height; ++i) movable += board.canMove(i);
    for (int i = 0; i < movable; ++i) pressKey(world, KeyCode::TAB);
    EXPECT_EQ(ring->getFocusId(), first);

    // Enter moves it; the ring is gone during the slide and comes back on the block's new cell.
    const int destination = board.emptyTileIndex;
    // The destination had to be read before this press: the block slides into the empty cell, and
    // afterwards emptyTileIndex names the cell it left.
    pressKey(world, KeyCode::ENTER);
    EXPECT_TRUE(board.canUndo());
    EXPECT_FALSE(ring->isVisible());
    world.wait(0.4);
    ASSERT_TRUE(ring->isVisible());
    // The focus can stay with the block only if the block can move again from its new cell;
    // otherwise where the ring goes is left open.
    if (board.canMove(destination)) {
        EXPECT_EQ(ring->getFocusId(), destination);
    }

    // A touch anywhere takes it away; the next key brings it back.
    world.tap(Vec2(5, 5));
    EXPECT_FALSE(ring->isVisible());
    pressKey(world, KeyCode::TAB);
    EXPECT_TRUE(ring->isVisible());
}

// The colour of the last colour layer or sprite of `root` drawn at `point` (world points), and
// whether there is one.
bool drawnColourAt(vela::Node* root, const Vec2& point, vela::Color3B& colour) {
    bool found = false;
    // A copy, so sorting leaves the node's own list alone. The sort is stable because children of
    // equal z-order must keep their list order; each later match overwrites the colour, so the
    // last one drawn wins.
    std::vector<vela::Node*> children = root->getChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](vela::Node* a, vela::Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    for (vela::Node* child : children) {
        // Skips everything below a hidden node too, even children that are themselves marked
        // visible.
        if (!child->isVisible()) continue;
        if (dynamic_cast<vela::LayerColor*>(child) || dynamic_cast<vela::Sprite*>(child)) {
            // A bounding box is in the parent's coordinates, so it is root's transform, not the
            // child's, that takes it to world points.
            if (root->getNodeToWorldTransform().applyToRect(child->getBoundingBox()).containsPoint(point)) {
                colour = child->getColor();
                found = true;
            }
        }
        // The call must stand before found: the other way round, || would skip the recursion once
        // something had matched, and colours drawn deeper down would be missed.
        found = drawnColourAt(child, point, colour) || found;
    }
    return found;
}

// On every button of the settings pop-up the ring reads against what it goes around (at least
// 3 : 1), the switches on their dark rows as well as the buttons on the light panel, on two themes.
TEST(Keys, TheRingReadsOnEveryButtonOfThePopUp) {
    for (int level : {kPlayLevel, 45}) {
        SCOPED_TRACE(level);
        World world(kFrameW, kFrameH);
        startPlay(world, level, level);
        auto* play = dynamic_cast<GameScene*>(world.running());
        KeyFocusRing* ring = play->getKeyFocusRing();
        pressKey(world, KeyCode::ESCAPE);
        world.wait(0.6);
        vela::Node* popUp = play->getChildByName("settingsLayer");
        ASSERT_TRUE(popUp->isVisible());
        for (const char* name :
             {"musicItem", "soundItem", "shapesItem", "quitItem", "restartItem", "closeItem"}) {
            SCOPED_TRACE(name);
            // Tab carries on from the button of the previous round and wraps, so the names may be
            // in any order. The box and ring colour are read only after the focus has arrived.
            ASSERT_TRUE(tabTo(world, optionIndex(world, name)));
            const vela::Rect box = ring->getWorldBoundingBox();
            // What the ring's left side encloses, just inside it: a switch's base on its dark row,
            // a button's base, the strip.
            vela::Color3B inside;
            // The search starts at the pop-up, so the board behind it cannot supply the colour.
            // Four points in from the left edge stays clear of the middle of the button.
            ASSERT_TRUE(drawnColourAt(popUp, Vec2(box.getMinX() + 4, box.getMidY()), inside));
            EXPECT_GE(getContrastRatio(ring->getRingColour(), inside), 3.0);
        }
    }
}

TEST(Keys, MSwitchesTheMusicInTheTutorialAndTheSelection) {
    World world(kFrameW, kFrameH);
    startPlay(world, 0, 0);
    const bool on = world.manager()->getIsMusicOn();
    pressKey(world, KeyCode::M);
    EXPECT_EQ(world.manager()->getIsMusicOn(), !on);
    // The switch must be stored as soon as the key is pressed, not just held in memory.
    EXPECT_EQ(world.storedBool("isMusicOn"), !on);
    world.run(LevelSelectionScene::createScene());
    world.wait(0.35);
    pressKey(world, KeyCode::M);
    // The second press, in another scene, brings back the starting value, so the first change must
    // have survived the scene change.
    EXPECT_EQ(world.manager()->getIsMusicOn(), on);
}

// Targets laid out as a little board: a row of two over a row of three.
//        [1]   [2]
//     [3]   [4]   [5]
TEST(KeyFocus, TabGoesInReadingOrderAndArrowsToTheNearestThatWay) {
    // x and y are the centre of a 20 by 10 box: at(4, 50, 0) covers 40 to 60 across and -5 to 5
    // up. Larger y is higher on the screen.
    auto at = [](int id, float x, float y) {
        return FocusTarget{id, vela::Rect(x - 10, y - 5, 20, 10), true};
    };
    std::vector<FocusTarget> targets = {at(4, 50, 0), at(2, 70, 30), at(5, 90, 0), at(1, 30, 30),
                                        at(3, 10, 0)};
    // The targets go in shuffled as 4, 2, 5, 1, 3. moveFocus below needs the sorted list, as NEXT
    // and PREVIOUS follow its order and ties go to the earlier entry.
    sortInReadingOrder(targets);
    std::string order;
    for (const FocusTarget& t : targets) order += std::to_string(t.id);
    EXPECT_EQ(order, "12345");

    // A from of -1 means nothing has the focus yet: NEXT then enters at the first target and
    // PREVIOUS at the last.
    struct Move {
        int from;
        FocusMove move;
        int to;
    };
    const Move moves[] = {
        {1, FocusMove::NEXT, 2},  {5, FocusMove::NEXT, 1},      {1, FocusMove::PREVIOUS, 5},
        {-1, FocusMove::NEXT, 1}, {-1, FocusMove::PREVIOUS, 5}, {4, FocusMove::LEFT, 3},
        {4, FocusMove::RIGHT, 5}, {3, FocusMove::LEFT, 3},  // nothing that way
        {4, FocusMove::UP, 1},    {5, FocusMove::UP, 2},        {1, FocusMove::DOWN, 3},
        {2, FocusMove::DOWN, 4},  {1, FocusMove::RIGHT, 2},  // a tie goes to the first in order
    };
    // Up from 4 at x 50, targets 1 and 2 are both 20 to the side, so 1 wins as the earlier. Up
    // from 5 at x 90, target 2 is 20 away and 1 is 60, so 2 wins by distance.
    for (const Move& m : moves) {
        EXPECT_EQ(moveFocus(targets, m.from, m.move, Vec2(50, 0)), m.to)
            << m.from << " by move " << static_cast<int>(m.move);
    }
    // With no targets there is nothing to focus, and the answer stays -1.
    EXPECT_EQ(moveFocus({}, -1, FocusMove::NEXT, Vec2()), -1);
}

}  // namespace
