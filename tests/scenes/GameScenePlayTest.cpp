// The play scene driven through vela with raw touches and exact 1/60 s steps: layout, moves,
// completion, undo, restart, quit and the settings pop-up.
#include <algorithm>

#include "game/board/Layout.h"
#include "game/board/Tables.h"
#include "game/popups/SettingsLayer.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/ui/Style.h"
#include "tests/scenes/GameSceneFixture.h"
#include "vela/2d/Label.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Transition.h"
#include "vela/io/UserDefault.h"

using lanes_test::framesFor;
using lanes_test::PlayWorld;
using vela::Vec2;

namespace {

// Compares the axes one by one, each within 1e-3, so a failure says which coordinate is off. A
// failed check lets the calling test go on.
void expectNear(Vec2 a, Vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

// Builds the name under which PlayWorld::node finds one sprite of a list: ("tileSprites", 3) gives
// "tileSprites[3]".
std::string indexed(const char* list, int i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// A board of the same level loaded by the rules alone, for comparing.
Board boardOf(int idx) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot stand in a function that returns
    // a value; after a failed load the caller still gets the board.
    Board b;
    EXPECT_EQ(b.load(levelTable[idx]), LoadResult::Ok);
    return b;
}

// Plays the stored solution's first `count` moves by tapping, each slide waited out.
void playSolution(PlayWorld& w, int count) {
    // The moves are cell indexes that hold only in their stored order from the level's start, so
    // calling this on a board already played on taps the wrong cells.
    const Level& level = w.scene()->getLevelData();
    for (int k = 0; k < count; ++k) {
        // A tap during a slide is ignored, which would put every later move out of step, so input
        // must be back first. The assertion ends this helper alone; the calling test carries on. A
        // slide of 0.22 s is 13.2 frames, so input returns on the fourteenth.
        ASSERT_TRUE(w.scene()->isTouchEnabled()) << "move " << k;
        w.tapCell(level.moves[k]);
        w.wait(0.22);
    }
}

}  // namespace

// Expected positions come from layoutBoard over a board loaded apart from the scene, so the scene
// is measured against the rules and not against itself. The entrance is not waited for at first,
// because the state as built can be read only before the animation runs.
TEST(GameSceneLayout, CellsStripsAndEntranceOnSeveralFrames) {
    struct Case {
        int level;
        float frameW, frameH;
    } cases[] = {{0, 320, 480},    {3, 640, 960},   {59, 768, 1024},
                 {59, 1080, 1920}, {3, 1125, 2436}, {0, 800, 1280}};
    // Each case gets its own PlayWorld, and the trace names its level and frame size in any
    // failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(int(c.frameW)) + "x" +
                     std::to_string(int(c.frameH)));
        PlayWorld w(c.frameW, c.frameH);
        // The progress has to be set before start, which creates the scene for whatever level is
        // current at that moment.
        w.progressTo(c.level);
        GameScene* s = w.start(false);
        const vela::Size vis = w.visible();
        const Board rules = boardOf(c.level);
        const BoardLayout expected = layoutBoard(rules, vis);
        EXPECT_FLOAT_EQ(s->getLayout().scale, expected.scale);
        // rfind with position 0 can match only at the beginning of the string, so this is a prefix
        // test: some log line must start with these words.
        EXPECT_TRUE(std::any_of(w.log.begin(), w.log.end(),
                                [](const std::string& l) { return l.rfind("Real Width: ", 0) == 0; }));

        // Built off-screen to the right, strips hidden, input off.
        EXPECT_FLOAT_EQ(w.node("boardLayer")->getPositionX(), vis.width);
        EXPECT_FALSE(w.node("linesLayer")->isVisible());
        EXPECT_FALSE(s->isTouchEnabled());
        for (int i = 0; i < rules.cellCount(); ++i) {
            const TileCoord at = rules.getTileCoordForIndex(i);
            const Vec2 centre = expected.tilePositions[at.x][at.y];
            vela::Node* tile = w.node(indexed("tileSprites", i));
            vela::Node* dots = w.node(indexed("dotSprites", i));
            vela::Node* flat = w.node(indexed("flatSprites", i));
            // Checked before the pointers are used, since node gives null for a name it cannot
            // find.
            ASSERT_TRUE(tile && dots && flat) << i;
            expectNear(tile->getPosition(), centre, indexed("tileSprites", i));
            // The dots lie on the block's raised face, dotLift above the cell's centre.
            // PlayWorld::cellPoint aims its taps with the same offset.
            expectNear(dots->getPosition(), centre + Vec2(0, float(expected.dotLift)),
                       indexed("dotSprites", i));
            const int state = rules.stateAt(i);
            // On a starting board a positive state shows the raised block, zero the flat tile, and
            // a negative state neither. States 3, 0 and -1 thus give raised and flat as
            // true/false, false/true and false/false.
            EXPECT_EQ(tile->isVisible(), state > 0) << i;
            EXPECT_EQ(flat->isVisible(), state == 0) << i;
            // A step in y weighs 100 and a step in x weighs 1, so rows are ordered first and cells
            // within a row second. Cell (3,2) gets 2020 - 200 - 3 = 1817, its neighbour (2,2) gets
            // 1818, and (0,3) in the next row gets 1720.
            EXPECT_EQ(tile->getLocalZOrder(), 2020 - 100 * at.y - at.x);
            if (state > 0) {
                EXPECT_EQ(static_cast<vela::Sprite*>(dots)->getSpriteFrameName(), getTileFrameName(state));
            }
        }
        std::vector<Vec2> lowHome, highHome;
        for (int k = 0; k < rules.laneCount; ++k) {
            vela::Node* low = w.node(indexed("laneStripsLow", k));
            vela::Node* high = w.node(indexed("laneStripsHigh", k));
            ASSERT_TRUE(low && high) << k;
            const Vec2 nudge(-9 * expected.scale, 5 * expected.scale);
            const TileCoord first = rules.getTileCoordForIndex(rules.laneFirstTile[k]);
            const TileCoord last = rules.getTileCoordForIndex(rules.laneLastTile[k]);
            // The low strip is placed from the lane's first tile, four tile sizes down and left,
            // plus the nudge. With a tile of 60 by 40, scale 1 and a centre at (100, 300), that is
            // (100 - 240 - 9, 300 - 160 + 5) = (-149, 145).
            expectNear(low->getPosition(),
                       expected.tilePositions[first.x][first.y] -
                           Vec2(4 * expected.tileWidth, 4 * expected.tileHeight) + nudge,
                       "low strip");
            // The high strip is placed from the lane's last tile, half a tile up and right, plus
            // the same nudge. With the same tile size and a centre at (160, 340) it stands at (160
            // + 30 - 9, 340 + 20 + 5) = (181, 365).
            expectNear(high->getPosition(),
                       expected.tilePositions[last.x][last.y] +
                           Vec2(expected.tileWidth / 2, expected.tileHeight / 2) + nudge,
                       "high strip");
            EXPECT_FLOAT_EQ(low->getContentSize().width, expected.tileWidth / 6);
            EXPECT_FLOAT_EQ(low->getSkewX(), 63.3f);
            // The places as built are kept as the strips' homes; after the entrance each strip
            // must stand there again.
            lowHome.push_back(low->getPosition());
            highHome.push_back(high->getPosition());
        }

        // Half-way the board is still sliding; at the end everything is home and input is on.
        w.wait(0.3 + 0.3);
        // 0.6 s is the 0.3 s pause plus half of the 0.6 s slide. Both bounds below are strict, so
        // a board that has not started and one that is already home both fail.
        const float midway = w.node("boardLayer")->getPositionX();
        EXPECT_GT(midway, 0.0f);
        EXPECT_LT(midway, vis.width);
        w.waitEntrance();
        EXPECT_FLOAT_EQ(w.node("boardLayer")->getPositionX(), 0.0f);
        EXPECT_TRUE(w.node("linesLayer")->isVisible());
        for (int k = 0; k < rules.laneCount; ++k) {
            expectNear(w.node(indexed("laneStripsLow", k))->getPosition(), lowHome[k], "low strip home");
            expectNear(w.node(indexed("laneStripsHigh", k))->getPosition(), highHome[k], "high strip home");
        }
        EXPECT_FLOAT_EQ(w.node("leftHudLayer")->getPositionX(), 0.0f);
        EXPECT_FLOAT_EQ(w.node("rightHudLayer")->getPositionX(), 0.0f);
        EXPECT_TRUE(s->isTouchEnabled());
    }
}

TEST(GameSceneLayout, HudAndPopUpOnScreenClasses) {
    struct Case {
        // The last two are expected results: s for getScreenScale and t for getTallInset. The
        // cases follow height over width: 1.5 gives 0.85, 1.33 gives 0.75, 1.6 and above give 1,
        // and only the tallest, about 2.17, has an inset.
        float frameW, frameH, s, t;
    } cases[] = {{320, 480, 0.85f, 0}, {640, 960, 0.85f, 0},  {768, 1024, 0.75f, 0},
                 {800, 1280, 1.0f, 0}, {1080, 1920, 1.0f, 0}, {1125, 2436, 1.0f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.frameW)) + "x" + std::to_string(int(c.frameH)));
        PlayWorld w(c.frameW, c.frameH);
        w.progressTo(12);
        GameScene* s = w.start(false);
        // Input comes back exactly when the HUD has slid in: 0.3 + 0.6 + 0.5 + 0.4 s.
        w.steps(framesFor(1.8) - 1);
        // Together with the single step below this pins the moment from both sides: one frame
        // early the left HUD is still outside and input is off. Waiting out the whole entrance in
        // start would have skipped past it.
        EXPECT_FALSE(s->isTouchEnabled());
        EXPECT_LT(w.node("leftHudLayer")->getPositionX(), 0.0f);
        w.steps(1);
        EXPECT_TRUE(s->isTouchEnabled());
        const float W = w.visible().width, H = w.visible().height, k = c.s;
        EXPECT_FLOAT_EQ(s->getScreenScale(), c.s);
        EXPECT_FLOAT_EQ(s->getTallInset(), c.t);
        // Top items are measured down from H and bottom items up from 0, and the inset moves both
        // inward. On the tallest frame, with k = 1 and t = 20, menuBase is at H - 72 and levelBase
        // at 72. The bases are centred 15 * k beyond the side edges.
        expectNear(w.centreOf("menuBase"), Vec2(-15 * k, H - 52 * k - c.t), "menuBase");
        expectNear(w.centreOf("hintsBase"), Vec2(-15 * k, H - 92 * k - c.t), "hintsBase");
        expectNear(w.centreOf("levelBase"), Vec2(W + 15 * k, 52 * k + c.t), "levelBase");
        expectNear(w.centreOf("undoBase"), Vec2(W + 15 * k, 92 * k + c.t), "undoBase");
        expectNear(w.centreOf("menuItem"), Vec2(38 * k, H - 52 * k - c.t), "menuItem");
        expectNear(w.centreOf("undoItem"), Vec2(W - 37 * k, 92 * k + c.t), "undoItem");
        expectNear(w.centreOf("levelLabel"), Vec2(W - 37 * k, 52 * k + c.t), "levelLabel");
        // The Hint Mode pair waits half a screen beyond the edges.
        expectNear(w.centreOf("hintTitleLabel"), Vec2(38 * k - W / 2, H - 52 * k - c.t), "hintTitleLabel");
        expectNear(w.centreOf("skipItem"), Vec2(W - 37 * k + W / 2, 92 * k + c.t), "skipItem");
        expectNear(w.centreOf("tutorialLabel"), Vec2(W / 2, H - 112 * k - c.t), "tutorialLabel");
        // The level index counts from zero and the label from one: 12 is 10 + 2, shown as "2 - 3".
        EXPECT_EQ(static_cast<vela::Label*>(w.node("levelLabel"))->getString(), "2 - 3");
        // The colours are looked up through the level's own theme, so the table's values may
        // change without touching this test. What is pinned is the choice of entry: 2 for MENU, 1
        // scaled by 0.9 for the level.
        EXPECT_EQ(w.node("menuBase")->getColor(), themeTable[levelTable[12].themeIndex][2]);
        EXPECT_EQ(w.node("levelBase")->getColor(), themeTable[levelTable[12].themeIndex][1].scaled(0.9f));

        // The pop-up rises from one screen below.
        expectNear(w.node("settingsLayer")->getPosition(), Vec2(0, -H), "settings hidden");
        w.tapNode("menuItem");
        w.wait(0.4);
        expectNear(w.node("settingsLayer")->getPosition(), Vec2(0, 0), "settings shown");
        EXPECT_EQ(w.node("dimLayer")->getOpacity(), 150);
    }
}

TEST(GameScenePlay, LevelPlayedToCompletionOpensAndSavesTheNext) {
    PlayWorld w(640, 1136);
    w.progressTo(5);
    w.start();
    const Level level = w.scene()->getLevelData();
    // Stops one move short, so that finishing too early would show before the last tap.
    playSolution(w, level.moveCount - 1);
    EXPECT_FALSE(w.scene()->isFinished());
    w.tapCell(level.moves[level.moveCount - 1]);
    w.wait(0.22);
    GameScene* done = w.scene();
    ASSERT_TRUE(done->isFinished());
    EXPECT_FALSE(done->isTouchEnabled());
    EXPECT_EQ(w.audio.count("sfx/sfx-move.ogg"), level.moveCount);

    // Saved before the sequence starts: a fresh start of the game reads it back.
    GameManager* gm = w.manager();
    // Finishing level 5 turns its status to 2, makes 6 the current level and gives that one status
    // 1.
    EXPECT_EQ(gm->getLevelStatus(5), 2);
    EXPECT_EQ(gm->getCurLvlIdx(), 6);
    EXPECT_EQ(gm->getLevelStatus(6), 1);
    ASSERT_TRUE(lanes_test::fs::exists(w.progressFile()));

    // A tap and UNDO during the sequence change nothing.
    w.tapCell(level.moves[0]);
    w.tapNode("undoItem");
    EXPECT_TRUE(done->getBoard().isSolved());
    // A tap taken as a move would lengthen the history and an undo would shorten it, so the
    // unchanged size rules out both.
    EXPECT_EQ(done->getBoard().moveHistory.size(), size_t(level.moveCount));

    w.wait(0.5);
    EXPECT_EQ(w.audio.count("sfx/sfx-finish.ogg"), 1);
    // The fade runs from about 0.5 + 0.4 + 0.4 + 0.5 = 1.8 s to 2.3 s after the last move. This
    // wait brings the time to about 2.05 s, the middle of the fade, and the next one to about 2.35
    // s, just past it. While the fade is the running scene, w.scene() gives null.
    w.wait(0.4 + 0.4 + 0.5 + 0.25);
    EXPECT_NE(dynamic_cast<vela::TransitionFade*>(w.running()), nullptr);
    w.wait(0.3);
    GameScene* next = w.scene();
    ASSERT_NE(next, nullptr);
    // Only the address of the old scene is compared; nothing is read through done once the fade is
    // over.
    EXPECT_NE(next, done);
    EXPECT_EQ(next->getBoard(), boardOf(6));
    EXPECT_EQ(static_cast<vela::Label*>(w.node("levelLabel"))->getString(), "1 - 7");

    GameManager* reread = w.restartManager();
    EXPECT_EQ(reread->getCurLvlIdx(), 6);
    EXPECT_EQ(reread->getLevelStatus(5), 2);
    EXPECT_EQ(reread->getLevelStatus(6), 1);
}

TEST(GameScenePlay, LastLevelLeadsToLevelSelection) {
    PlayWorld w(1080, 1920);
    w.progressTo(kLevelCount - 1);
    w.start();
    playSolution(w, w.scene()->getLevelData().moveCount);
    EXPECT_TRUE(w.scene()->isFinished());
    EXPECT_EQ(w.manager()->getLevelStatus(kLevelCount - 1), 2);
    // There is no level after the last one, so the current index stays where it is instead of
    // stepping past the table's end.
    EXPECT_EQ(w.manager()->getCurLvlIdx(), kLevelCount - 1);
    w.wait(0.5 + 0.4 + 0.4 + 0.5 + 0.5 + 0.1);
    EXPECT_NE(dynamic_cast<LevelSelectionScene*>(w.running()), nullptr);
}

TEST(GameScenePlay, TapsThatAreNotMoves) {
    // A level whose first solution move uses up its block, so that a spent block stands next
    // to the empty tile afterwards; one cell of every kind is taken from its starting board.
    int idx = 4;
    while (idx < kLevelCount - 1 && levelTable[idx].tileStates[levelTable[idx].moves[0]] != 1) ++idx;
    // The search gives up at the last level even without a match, so its result has to be checked.
    // It begins at 4 because levels 0 to 3 are the tutorial, where blocks other than the pointed
    // one are refused for a different reason.
    ASSERT_EQ(levelTable[idx].tileStates[levelTable[idx].moves[0]], 1);
    PlayWorld w(640, 1136);
    w.progressTo(idx);
    GameScene* s = w.start();
    // A copy of the board, so that later moves in the scene do not change what they are compared
    // with.
    const Board start = s->getBoard();
    int hole = -1, spent = -1, far = -1;
    for (int i = 0; i < start.cellCount(); ++i) {
        if (start.stateAt(i) < 0 && hole < 0) hole = i;
        // The first block that still has moves but does not touch the empty tile: its distance
        // alone must be what stops it.
        if (start.stateAt(i) > 0 && !start.isAdjacentTile(start.emptyTileIndex, i) && far < 0) far = i;
    }
    ASSERT_GE(far, 0);

    struct Case {
        const char* what;
        int cell;
    } cases[] = {{"the empty cell", start.emptyTileIndex},
                 {"a block away from the empty cell", far},
                 {"a hole", hole}};
    for (const Case& c : cases) {
        // A level may have no hole, and hole is then still -1, so that case is left out. A missing
        // far block was already ruled out above.
        if (c.cell < 0) continue;
        w.tapCell(c.cell);
        w.wait(0.3);
        EXPECT_EQ(s->getBoard(), start) << c.what;
        EXPECT_EQ(w.audio.count("sfx/sfx-move.ogg"), 0) << c.what;
    }
    // Background first, released over a movable block: nothing.
    const int movable = s->getLevelData().moves[0];
    // With the next touch this shows that the cell where a touch begins decides, not the one where
    // it ends.
    w.down(Vec2(2, 2));
    w.steps(1);
    w.up(PlayWorld::cellPoint(s, movable));
    w.steps(2);
    EXPECT_EQ(s->getBoard(), start);

    // Begun on a movable block and released far away: it moves, and a second tap during the
    // slide is ignored.
    w.down(PlayWorld::cellPoint(s, movable));
    w.steps(1);
    w.up(Vec2(1, 1));
    w.steps(1);
    // The move enters the board's history at once, while the block is still sliding; input being
    // off is what tells that the slide is not over.
    EXPECT_EQ(s->getBoard().moveHistory.size(), 1u);
    EXPECT_FALSE(s->isTouchEnabled());
    w.tapCell(start.emptyTileIndex);
    w.tapCell(far);
    w.wait(0.22);
    EXPECT_EQ(s->getBoard().moveHistory.size(), 1u);
    EXPECT_TRUE(s->isTouchEnabled());

    // The block that just moved has no moves left; beside the empty tile it still cannot move.
    spent = start.emptyTileIndex;
    // The moved block now fills the cell that was empty, and its state went from 1 to 0. It
    // touches the newly empty cell, so being adjacent is not enough for a move.
    ASSERT_EQ(s->getBoard().stateAt(spent), 0);
    ASSERT_TRUE(s->getBoard().isAdjacentTile(s->getBoard().emptyTileIndex, spent));
    const Board before = s->getBoard();
    w.tapCell(spent);
    w.wait(0.3);
    EXPECT_EQ(s->getBoard(), before);
    // The count covers the whole test, so 1 is the sound of the one real move above.
    EXPECT_EQ(w.audio.count("sfx/sfx-move.ogg"), 1);
}

TEST(GameScenePlay, MoveLooksAndDrawOrderDuringTheSlide) {
    PlayWorld w(640, 1136);
    w.progressTo(5);
    GameScene* s = w.start();
    // Source, destination, count and colour are read before the tap, because the tap changes the
    // board at once and its empty tile is then the source cell.
    const int from = s->getLevelData().moves[0];
    const int to = s->getBoard().emptyTileIndex;
    const int count = s->getBoard().stateAt(from);
    const vela::Color3B colour = w.node(indexed("tileSprites", from))->getColor();
    w.tapCell(from);
    // During the slide the block is drawn by the destination's order, shifted by its direction.
    const TileCoord a = s->getBoard().getTileCoordForIndex(from), b = s->getBoard().getTileCoordForIndex(to);
    const Vec2 pa = s->getTilePositionForIndex(from), pb = s->getTilePositionForIndex(to);
    int z = getTileZOrder(b.x, b.y);
    // The shift of 2 carries the block past a neighbour in x, which differs by 1, but not into
    // another row, which differs by 100. Moving from (1,2) to (1,1) starts with 2020 - 100 - 1 =
    // 1919; if the destination also lies further left on screen, it becomes 1917, behind the 1918
    // of (2,1).
    if (b.y < a.y && pb.x < pa.x) z -= 2;
    if (b.y > a.y && pb.x > pa.x) z += 2;
    EXPECT_EQ(w.node(indexed("tileSprites", from))->getLocalZOrder(), z);
    w.wait(0.22);
    // Sprites belong to cells, not to blocks. The source cell's sprite does the sliding, then
    // hides and returns to its own place and order, while the destination cell's sprite takes over
    // the colour and one dot fewer.
    EXPECT_FALSE(w.node(indexed("tileSprites", from))->isVisible());
    EXPECT_TRUE(w.node(indexed("flatSprites", from))->isVisible());
    EXPECT_TRUE(w.node(indexed("tileSprites", to))->isVisible());
    EXPECT_FALSE(w.node(indexed("flatSprites", to))->isVisible());
    EXPECT_EQ(w.node(indexed("tileSprites", to))->getColor(), colour);
    EXPECT_EQ(static_cast<vela::Sprite*>(w.node(indexed("dotSprites", to)))->getSpriteFrameName(),
              getTileFrameName(count - 1));
    expectNear(w.node(indexed("tileSprites", from))->getPosition(), pa, "source sprite back home");
    EXPECT_EQ(w.node(indexed("tileSprites", from))->getLocalZOrder(), getTileZOrder(a.x, a.y));
}

TEST(GameScenePlay, UndoRestartAndQuit) {
    PlayWorld w(640, 1136);
    w.progressTo(7);
    GameScene* s = w.start();
    const Board start = s->getBoard();
    playSolution(w, 2);
    w.tapNode("undoItem");
    // An undo slides too and keeps input off, but for a shorter time than a move: 0.16 s is enough
    // here against 0.22 s.
    EXPECT_FALSE(s->isTouchEnabled());
    w.wait(0.16);
    EXPECT_TRUE(s->isTouchEnabled());
    EXPECT_EQ(s->getBoard().moveHistory.size(), 1u);
    w.tapNode("undoItem");
    w.wait(0.16);
    EXPECT_EQ(s->getBoard(), start);
    // Counted just before a third undo that has nothing left to take back: the button still sounds
    // once, and the board stays as it was.
    const int buttonSounds = w.audio.count("sfx/sfx-button.ogg");
    w.tapNode("undoItem");
    w.wait(0.16);
    EXPECT_EQ(s->getBoard(), start);
    EXPECT_EQ(w.audio.count("sfx/sfx-button.ogg"), buttonSounds + 1);
    EXPECT_EQ(w.audio.count("sfx/sfx-move.ogg"), 2);  // undo slides are silent
    // The dots are set anew when a move is taken back, so each block must show its starting count
    // again.
    for (int i = 0; i < start.cellCount(); ++i) {
        if (start.stateAt(i) > 0) {
            EXPECT_EQ(static_cast<vela::Sprite*>(w.node(indexed("dotSprites", i)))->getSpriteFrameName(),
                      getTileFrameName(start.stateAt(i)));
        }
    }

    // Restart from the settings pop-up: a new scene on the same level from its start.
    playSolution(w, 1);
    // The pop-up ignores taps while it slides in, so its RESTART can be pressed only after the
    // wait.
    w.tapNode("menuItem");
    w.wait(0.4);
    w.tapNode("restartItem");
    w.wait(0.6);
    GameScene* again = w.scene();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, s);
    EXPECT_EQ(again->getBoard(), start);
    EXPECT_TRUE(again->getBoard().moveHistory.empty());
    // The new scene begins with its entrance and input off, so MENU would not answer before this.
    w.waitEntrance();

    // Quit: to the level selection, statuses as they were.
    int statuses[kLevelCount];
    for (int i = 0; i < kLevelCount; ++i) statuses[i] = w.manager()->getLevelStatus(i);
    w.tapNode("menuItem");
    w.wait(0.4);
    w.tapNode("quitItem");
    w.wait(0.6);
    EXPECT_NE(dynamic_cast<LevelSelectionScene*>(w.running()), nullptr);
    for (int i = 0; i < kLevelCount; ++i) EXPECT_EQ(w.manager()->getLevelStatus(i), statuses[i]) << i;
    EXPECT_EQ(w.manager()->getCurLvlIdx(), 7);
}

TEST(GameScenePlay, UndoAfterSolvingIsRefused) {
    PlayWorld w(640, 1136);
    w.progressTo(4);
    GameScene* s = w.start();
    playSolution(w, s->getLevelData().moveCount);
    ASSERT_TRUE(s->isFinished());
    const Board solved = s->getBoard();
    // Called directly and not by a tap, so the refusal has to come from selectUndo itself,
    // whatever the touch handling does. The 0.2 s wait ends well before the finishing sequence
    // replaces the scene.
    s->selectUndo(nullptr);
    w.wait(0.2);
    EXPECT_EQ(s->getBoard(), solved);
    EXPECT_FALSE(s->isTouchEnabled());
}

TEST(GameScenePlay, SettingsPopUpOptions) {
    PlayWorld w(640, 960);
    w.progressTo(8);
    GameScene* s = w.start();
    const Board start = s->getBoard();
    // The switches are read, not assumed, and every later check is relative to them, so the test
    // holds for either starting setting.
    const bool music = w.manager()->getIsMusicOn();
    const bool sound = w.manager()->getIsSoundOn();

    // MENU during a move does nothing.
    w.tapCell(s->getLevelData().moves[0]);
    w.tapNode("menuItem");
    EXPECT_FALSE(w.node("settingsLayer")->isVisible());
    w.wait(0.22);

    w.tapNode("menuItem");
    EXPECT_FALSE(s->isTouchEnabled());
    // Taps during the slide-in reach neither the pop-up nor the board.
    w.tapNode("musicItem");
    EXPECT_EQ(w.manager()->getIsMusicOn(), music);
    w.wait(0.4);
    // A tap on the board through the pop-up does nothing.
    const Board afterOne = s->getBoard();
    // This is the solution's next move, legal on the current board, so it is the open pop-up that
    // stops it and not the rules.
    w.tapCell(s->getLevelData().moves[1]);
    w.wait(0.3);
    EXPECT_EQ(s->getBoard(), afterOne);

    auto valueText = [&](const char* name) { return static_cast<vela::Label*>(w.node(name))->getString(); };
    w.tapNode("musicItem");
    EXPECT_EQ(w.manager()->getIsMusicOn(), !music);
    EXPECT_EQ(valueText("musicValueLabel"), !music ? "ON" : "OFF");
    // The old value is passed as the default: if the key had not been stored, it would come back
    // and the check would fail.
    EXPECT_EQ(vela::UserDefault::getInstance()->getBoolForKey("isMusicOn", music), !music);
    w.tapNode("musicItem");
    EXPECT_EQ(w.manager()->getIsMusicOn(), music);
    EXPECT_EQ(valueText("musicValueLabel"), music ? "ON" : "OFF");
    // Pressed once and left switched, unlike the music, so that the restarted manager at the end
    // has a changed value to read.
    w.tapNode("soundItem");
    EXPECT_EQ(w.manager()->getIsSoundOn(), !sound);
    EXPECT_EQ(valueText("soundValueLabel"), !sound ? "ON" : "OFF");

    // CLOSE twice, then QUIT before it has gone: only the close counts.
    w.tapNode("closeItem");
    w.tapNode("closeItem");
    w.tapNode("quitItem");
    w.wait(0.4);
    EXPECT_FALSE(w.node("settingsLayer")->isVisible());
    EXPECT_FALSE(w.node("dimLayer")->isVisible());
    EXPECT_EQ(w.scene(), s);
    EXPECT_TRUE(s->isTouchEnabled());
    // The switch stays as set after a fresh start.
    EXPECT_EQ(w.restartManager()->getIsSoundOn(), !sound);
}

// The slide is timed to the frame: a slide a few hundredths short would still be over by the
// time the other tests wait, so the frames are pinned here (0.22 s at 1/60 s a frame: the block
// is still on its way after 12 frames, and on frame 14 the destination cell has taken its look
// and input is back).
TEST(GameScenePlay, ASlideArrivesOnItsFourteenthFrameAndNotBefore) {
    PlayWorld w(640, 960);
    w.start();
    const Level level = w.scene()->getLevelData();
    const int from = level.moves[0];
    const int to = w.scene()->getBoard().emptyTileIndex;
    // Both are looked up by cell before the tap: the first sprite makes the journey, and the
    // second, already at the target, takes the block's look on arrival.
    vela::Node* moving = w.node(indexed("tileSprites", from));
    vela::Node* destination = w.node(indexed("tileSprites", to));
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(destination, nullptr);
    const Vec2 target = w.scene()->getTilePositionForIndex(to);
    w.tapCell(from);
    int inputBack = 0;
    // Frames are counted from the end of the tap, and the loop stops on the first one with input
    // on. If that does not happen within 16 frames, inputBack stays 0 and the check below fails.
    for (int frame = 1; frame <= 16 && !inputBack; ++frame) {
        w.steps(1);
        if (frame == 12) {
            EXPECT_GT(moving->getPosition().distance(target), 0.1f) << "at the target by frame 12";
        }
        if (w.scene()->isTouchEnabled()) inputBack = frame;
    }
    EXPECT_EQ(inputBack, 14);
    EXPECT_TRUE(destination->isVisible());
    expectNear(destination->getPosition(), target, "the destination cell's block");
    // The move swapped the roles of the two cells: the one the block left is now the empty one.
    EXPECT_EQ(w.scene()->getBoard().emptyTileIndex, from);
}
