// The play scene's cues beside colour and motion: the dead end said in words, the nudge of a
// block that cannot move.
#include "game/board/Tables.h"
#include "tests/scenes/GameSceneFixture.h"
#include "vela/2d/Label.h"

using lanes_test::PlayWorld;
using vela::Vec2;

namespace {

std::string indexed(const char* list, int i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

bool shown(vela::Node* n) {
    return n && n->isVisible() && n->getDisplayedOpacity() > 0;
}

// Every block sprite and its dots stand on their own cell's centre.
void expectSpritesHome(PlayWorld& w, const GameScene* s, const std::string& when) {
    for (int i = 0; i < s->getBoard().cellCount(); ++i) {
        const Vec2 home = s->getTilePositionForIndex(i);
        const Vec2 tile = w.node(indexed("tileSprites", i))->getPosition();
        const Vec2 dots = w.node(indexed("dotSprites", i))->getPosition();
        EXPECT_NEAR(tile.distance(home), 0, 1e-3) << when << ": block " << i;
        EXPECT_NEAR(dots.distance(home + Vec2(0, static_cast<float>(s->getLayout().dotLift))), 0, 1e-3)
            << when << ": dots " << i;
    }
}

}  // namespace

TEST(GameSceneCues, DeadEndIsSaidAndGoesWithUndoOrRestart) {
    PlayWorld w(640, 1136);
    w.progressTo(14);  // 2-5
    GameScene* s = w.start();
    vela::Node* label = w.node("deadEndLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(dynamic_cast<vela::Label*>(label)->getString(), "NO MOVES LEFT");
    const float undoScale = w.node("undoItem")->getScale();

    const int taps[] = {9, 7, 3, 0};
    for (int tile : taps) {
        EXPECT_FALSE(shown(label)) << "before the tap on " << tile;
        ASSERT_TRUE(s->isTouchEnabled());
        w.tapCell(tile);
        if (tile != 0) w.wait(0.25);
    }
    // Within 60 frames of the last move, with UNDO pulsing once on the way.
    int frames = 0;
    float largest = undoScale;
    while (!shown(label) && frames < 60) {
        w.steps(1);
        ++frames;
    }
    EXPECT_TRUE(shown(label)) << "after " << frames << " frames";
    EXPECT_TRUE(s->getBoard().isDeadEnd());
    for (int k = 0; k < 40; ++k) {
        w.steps(1);
        largest = std::max(largest, w.node("undoItem")->getScale());
    }
    EXPECT_GT(largest, undoScale * 1.1f);
    EXPECT_FLOAT_EQ(w.node("undoItem")->getScale(), undoScale) << "once, and back";
    EXPECT_EQ(label->getDisplayedOpacity(), 255);
    EXPECT_EQ(label->getPosition(), w.node("tutorialLabel")->getPosition());

    w.tapNode("undoItem");
    w.wait(0.3);
    EXPECT_FALSE(shown(label));
    EXPECT_FALSE(s->isDeadEndShown());

    // Back into the dead end, then RESTART: the new scene starts without it.
    w.tapCell(0);
    w.wait(0.3);
    EXPECT_TRUE(shown(label));
    s->selectRestart(nullptr);
    EXPECT_FALSE(s->isDeadEndShown());
    w.wait(1.2);
    w.waitEntrance();
    ASSERT_NE(w.scene(), s);
    EXPECT_FALSE(shown(w.node("deadEndLabel")));
}

TEST(GameSceneCues, ATapOnABlockThatCannotMoveNudgesItAndChangesNothing) {
    // 2-5 again: block 9 is the first of the dead end's taps; 7 lies away from the empty tile.
    PlayWorld w(640, 1136);
    w.progressTo(14);
    GameScene* s = w.start();
    Board start = s->getBoard();
    int far = -1;
    for (int i = 0; i < start.cellCount() && far < 0; ++i) {
        if (start.stateAt(i) > 0 && !start.canMove(i)) far = i;
    }
    ASSERT_GE(far, 0);
    const Vec2 home = s->getTilePositionForIndex(far);
    const Vec2 toEmpty = s->getTilePositionForIndex(start.emptyTileIndex) - home;

    w.tapCell(far);
    w.steps(1);
    const Vec2 moved = w.node(indexed("tileSprites", far))->getPosition() - home;
    EXPECT_GT(moved.length(), 0.5f) << "the block moves";
    EXPECT_GT((moved.x * toEmpty.x + moved.y * toEmpty.y) / (moved.length() * toEmpty.length()), 0.99f) << "toward the empty cell";
    w.steps(5);  // out and back in well under a slide's 14 frames
    expectSpritesHome(w, s, "after the nudge");
    EXPECT_EQ(s->getBoard(), start);
    EXPECT_EQ(w.audio.count("sfx/sfx-move.ogg"), 0);
    EXPECT_TRUE(s->isTouchEnabled());

    // A spent block nudges too, and an UNDO that takes it back mid-nudge slides it cleanly.
    w.tapCell(9);
    w.wait(0.25);
    ASSERT_EQ(s->getBoard().stateAt(start.emptyTileIndex), 0);
    const Board afterMove = s->getBoard();
    w.tapCell(start.emptyTileIndex);
    EXPECT_EQ(s->getBoard(), afterMove);
    w.tapNode("undoItem");
    w.wait(0.3);
    EXPECT_EQ(s->getBoard(), start);
    expectSpritesHome(w, s, "after the undo");
    EXPECT_TRUE(w.node(indexed("tileSprites", 9))->isVisible());
}

TEST(GameSceneCues, ShapesRideWithTheirBlocks) {
    PlayWorld w(640, 1136);
    w.progressTo(14);
    w.manager()->setIsShapesOn(true);
    GameScene* s = w.start();
    auto shape = [&](int i) { return static_cast<vela::Sprite*>(w.node(indexed("shapeSprites", i))); };
    auto expectShapesShowTheBoard = [&](const std::string& when) {
        const Board& b = s->getBoard();
        for (int i = 0; i < b.cellCount(); ++i) {
            const bool block = b.stateAt(i) >= 0 && i != b.emptyTileIndex &&
                               w.node(indexed("tileSprites", i))->isVisible();
            EXPECT_EQ(shape(i)->isVisible(), block) << when << ": cell " << i;
            if (!block) continue;
            EXPECT_EQ(shape(i)->getSpriteFrameName(), GameScene::getShapeFrameName(b.colorAt(i))) << when << i;
            EXPECT_EQ(shape(i)->getColor(), s->getInverseTileColor(b.colorAt(i))) << when << i;
            EXPECT_NEAR(shape(i)->getPosition().distance(s->getShapePosition(i)), 0, 1e-3) << when << i;
        }
    };
    expectShapesShowTheBoard("at the start");

    // Mid-slide the symbol keeps its place beside the dots; afterwards it is the new cell's.
    const int from = 9;
    const Vec2 apart = shape(from)->getPosition() - w.node(indexed("dotSprites", from))->getPosition();
    w.tapCell(from);
    w.steps(4);
    const Vec2 during = shape(from)->getPosition() - w.node(indexed("dotSprites", from))->getPosition();
    EXPECT_NEAR(during.distance(apart), 0, 1e-3);
    EXPECT_GT(shape(from)->getPosition().distance(s->getShapePosition(from)), 1.0f);
    w.wait(0.25);
    expectShapesShowTheBoard("after a move");
    w.tapNode("undoItem");
    w.wait(0.3);
    expectShapesShowTheBoard("after the undo");

    // Off: every symbol goes, the board's and the strips'.
    w.manager()->setIsShapesOn(false);
    s->reloadShapes();
    for (int i = 0; i < s->getBoard().cellCount(); ++i) EXPECT_FALSE(shape(i)->isVisible()) << i;
    EXPECT_FALSE(w.node("laneShapesHigh[0][0]")->isVisible());
}
