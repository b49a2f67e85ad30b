// Hint Mode and the tutorial of the play scene, through real touches and 1/60 s steps.
#include "game/board/Tables.h"
#include "tests/scenes/GameSceneFixture.h"
#include "vela/2d/Label.h"
#include "vela/2d/Menu.h"

using lanes_test::framesFor;
using lanes_test::PlayWorld;
using vela::Vec2;

namespace {

// The starting board with the first `count` moves of the stored solution applied.
Board boardAfter(const Level& level, int count) {
    // The board is loaded straight from the level data with no scene involved, so it is an
    // independent yardstick for what the scene shows.
    Board b;
    EXPECT_EQ(b.load(level), LoadResult::Ok);
    // A stored move that the rules refuse returns an empty optional, and the failure then names
    // its index.
    for (int k = 0; k < count; ++k) EXPECT_TRUE(b.moveUnrecorded(level.moves[k]).has_value()) << k;
    return b;
}

// Presses HINTS and follows Hint Mode frame by frame to its end, checking that input stays off
// through the transition and that board taps are refused during the replay. Returns the frames
// from the press until input came back for good.
int runHintMode(PlayWorld& w, bool tapDuringReplay, int skipAfterMoves = -1) {
    GameScene* s = w.scene();
    w.tapNode("hintsItem");
    EXPECT_TRUE(s->isHintTransition());
    // A tap is counted as two frames, so the press on HINTS has already used two before the loop
    // starts.
    int frames = 2, replayFrames = 0;
    bool skipped = false;
    // The cap of 1200 frames is 20 s of scene time. If Hint Mode hangs, the loop still ends and
    // the checks after it fail.
    while ((s->isHintTransition() || s->isHintPlaying()) && frames < 1200) {
        if (s->isHintTransition()) {
            EXPECT_FALSE(s->isTouchEnabled()) << "frame " << frames;
        }
        if (s->isHintPlaying()) {
            ++replayFrames;
            // The equality lets the tap happen once, on the third replay frame, when the replay is
            // surely under way.
            if (tapDuringReplay && replayFrames == 3) {
                // A movable block: were the tap taken, it would land in the move history.
                for (int i = 0; i < s->getBoard().cellCount(); ++i) {
                    if (s->getBoard().canMove(i)) {
                        w.tapCell(i);
                        break;
                    }
                }
                frames += 2;
            }
            // SKIP is pressed once, on the first replay frame that has input on and enough moves
            // done. The default of -1 switches this off, 0 presses at the first chance, and 3
            // waits for the hint step to reach 3.
            if (!skipped && skipAfterMoves >= 0 && s->getHintStep() >= skipAfterMoves &&
                s->isTouchEnabled()) {
                // The tap may itself end the replay, so the loop condition is tested again before
                // another frame is stepped.
                w.tapNode("skipItem");
                frames += 2;
                skipped = true;
                continue;
            }
        }
        w.steps(1);
        ++frames;
    }
    EXPECT_FALSE(s->isHintPlaying());
    EXPECT_TRUE(s->isTouchEnabled());
    return frames;
}

// Builds the smallest solvable level: two cells, one lane, and a block on cell 0 whose single move
// is the whole solution.
Level oneMoveLevel() {
    // Starting from a real table entry keeps valid values in the fields that are not overwritten
    // below.
    Level level = levelTable[10];
    level.size = vela::Size(1, 2);
    level.laneCount = 1;
    for (int& c : level.laneColorIndexes) c = 0;
    // The clearing runs over the full array size, not just the two cells in use, so nothing of the
    // copied level is left in the unused entries.
    for (int i = 0; i < kMaxCells; ++i) {
        level.tileStates[i] = 0;
        level.tileLaneIndexes[i] = 0;
        level.moves[i] = 0;
    }
    level.tileStates[0] = 1;
    level.moveCount = 1;
    level.moves[0] = 0;
    return level;
}

}  // namespace

TEST(GameSceneHint, ReplaysTwoThirdsAndLeavesTheRest) {
    struct Case {
        const char* what;
        int playerMoves, undos;
        bool tapDuringReplay;
        int skipAfter;
        int moveSounds;  // the skipped moves sound once together
    } cases[] = {
        {"before any move", 0, 0, false, -1, 4},
        {"after moves and an undo, taps during the replay", 3, 1, true, -1, 4},
        {"SKIP pressed early", 0, 0, false, 0, 2},
        {"SKIP on the last replayed move", 1, 0, false, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayWorld w(640, 1136);
        w.progressTo(4);
        GameScene* s = w.start();
        const Level level = s->getLevelData();
        ASSERT_EQ(s->getHintReplayCount(), 4);
        for (int k = 0; k < c.playerMoves; ++k) {
            w.tapCell(level.moves[k]);
            w.wait(0.22);
        }
        for (int k = 0; k < c.undos; ++k) {
            w.tapNode("undoItem");
            w.wait(0.16);
        }
        const int movesBefore = w.audio.count("sfx/sfx-move.ogg");
        const int frames = runHintMode(w, c.tapDuringReplay, c.skipAfter);

        EXPECT_EQ(s->getBoard(), boardAfter(level, 4));
        EXPECT_TRUE(s->getBoard().moveHistory.empty());
        EXPECT_EQ(w.audio.count("sfx/sfx-move.ogg") - movesBefore, c.moveSounds);
        // 0.3 + 0.35 + 0.3 + 0.35 + 0.3 + 0.4 s of transition, then four slides and 0.6 s back.
        const int transition = framesFor(2.0);
        if (c.skipAfter == 0) {
            EXPECT_LT(frames, transition + 4 * framesFor(0.16) + framesFor(0.6));
        } else {
            EXPECT_GE(frames, transition + 4 * framesFor(0.16) + framesFor(0.6));
        }
        // HINTS is back but dimmed and dead; MENU and UNDO are home.
        auto* hints = static_cast<vela::MenuItem*>(w.node("hintsItem"));
        EXPECT_FALSE(hints->isEnabled());
        EXPECT_EQ(hints->getOpacity(), 200);
        EXPECT_EQ(w.node("hintsBase")->getOpacity(), 150);
        const float W = w.visible().width, k = s->getScreenScale();
        EXPECT_NEAR(w.centreOf("menuItem").x, 38 * k, 1e-3);
        EXPECT_NEAR(w.centreOf("undoItem").x, W - 37 * k, 1e-3);
        EXPECT_NEAR(w.centreOf("skipItem").x, W - 37 * k + W / 2, 1e-3);
        EXPECT_NEAR(w.centreOf("hintTitleLabel").x, 38 * k - W / 2, 1e-3);
        EXPECT_FALSE(w.node("coverLayer")->isVisible());

        // HINTS again does nothing; UNDO cannot reach past the replay; the player finishes.
        w.tapNode("hintsItem");
        EXPECT_FALSE(s->isHintTransition());
        w.tapNode("undoItem");
        w.wait(0.2);
        EXPECT_EQ(s->getBoard(), boardAfter(level, 4));
        for (int m = 4; m < level.moveCount; ++m) {
            w.tapCell(level.moves[m]);
            w.wait(0.22);
        }
        EXPECT_TRUE(s->isFinished());
    }
}

// Two thirds of a single move comes to no whole move, so Hint Mode must pass through its
// transition and hand back an untouched board.
TEST(GameSceneHint, OneMoveSolutionReplaysNothing) {
    PlayWorld w(640, 1136);
    w.progressTo(10);
    // The replacement level has to be in place before the scene starts, because the scene takes
    // its level data from the manager.
    w.manager()->setCurLevelData(oneMoveLevel());
    GameScene* s = w.start();
    ASSERT_EQ(s->getHintReplayCount(), 0);
    // The returned frame count is not needed here, but the helper's own checks on the transition
    // and on input coming back still run.
    runHintMode(w, false);
    EXPECT_EQ(w.audio.count("sfx/sfx-move.ogg"), 0);
    EXPECT_EQ(s->getBoard(), boardAfter(oneMoveLevel(), 0));
    w.tapCell(0);
    w.wait(0.22);
    EXPECT_TRUE(s->isFinished());
}

TEST(GameSceneTutorial, FirstFourLevelsAlongTheirSolutions) {
    PlayWorld w(640, 1136);
    w.progressTo(0);
    w.start();
    // Steps are numbered through the four levels without a reset, so the counter lives outside the
    // level loop.
    int step = 1;
    for (int idx = 0; idx < 4; ++idx) {
        SCOPED_TRACE("level " + std::to_string(idx));
        // Finishing a level replaces the scene, so the pointer is fetched anew on each pass.
        GameScene* s = w.scene();
        ASSERT_NE(s, nullptr);
        GameManager* gm = w.manager();
        ASSERT_TRUE(gm->getIsTutorialMode());
        EXPECT_EQ(gm->getCurTutorialStep(), GameScene::tutorialStartSteps[idx]);
        EXPECT_FALSE(w.node("rightHudLayer")->isVisible());
        EXPECT_FALSE(w.node("hintsItem")->isVisible());
        EXPECT_FALSE(w.node("menuItem")->isVisible());
        const Level level = s->getLevelData();
        for (int m = 0; m < level.moveCount; ++m, ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            ASSERT_EQ(gm->getCurTutorialStep(), step);
            // Two lookups lead to the cell: the step gives an index into the level's moves, and
            // that move gives the cell to tap.
            const int target = level.moves[GameScene::tutorialStepMoves[step]];
            EXPECT_EQ(s->getTutorialTargetTile(), target);
            auto* label = static_cast<vela::Label*>(w.node("tutorialLabel"));
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->getString(), GameScene::tutorialStepTexts[step]);
            EXPECT_FLOAT_EQ(label->getScaleY(), 1.0f);
            vela::Node* pointer = w.node("tutorialPointer");
            const Vec2 face = PlayWorld::cellPoint(s, target);
            EXPECT_NEAR(pointer->getPositionX(), face.x, 1e-3);
            EXPECT_NEAR(pointer->getPositionY(), face.y, 1e-3);
            EXPECT_TRUE(pointer->isVisible());

            // Any other movable block is ignored, without a sound.
            const Board before = s->getBoard();
            for (int i = 0; i < before.cellCount(); ++i) {
                // Blocks that could not move anyway are passed over, since their refusal would
                // prove nothing about the tutorial.
                if (i != target && before.canMove(i)) {
                    const int sounds = w.audio.count("sfx/sfx-move.ogg");
                    w.tapCell(i);
                    // Longer than a 0.22 s slide, so a move taken by mistake would have shown
                    // itself by now.
                    w.wait(0.25);
                    EXPECT_EQ(s->getBoard(), before) << "cell " << i;
                    EXPECT_EQ(w.audio.count("sfx/sfx-move.ogg"), sounds);
                }
            }
            w.tapCell(target);
            EXPECT_FALSE(s->isTouchEnabled());
            // One entry per tutorial step also proves that the wrong taps before it left no trace
            // in the history.
            EXPECT_EQ(s->getBoard().moveHistory.size(), size_t(m + 1));
            w.wait(0.22);
            // The first move of a longer level is used for the UNDO check. The extra 0.15 s lets a
            // new text finish growing, so a dead button is not mistaken for input being off.
            if (m == 0 && level.moveCount > 1) {
                // UNDO is out of sight, and so out of reach.
                w.wait(0.15);
                w.tapNode("undoItem");
                w.wait(0.2);
                EXPECT_EQ(s->getBoard().moveHistory.size(), 1u);
                EXPECT_EQ(gm->getCurTutorialStep(), step + 1);
                continue;
            }
            if (m + 1 < level.moveCount) {
                const bool popIn = GameScene::isPopInStep(step + 1);
                // A new text grows in over 0.15 s before input returns; the same text stays put.
                EXPECT_EQ(s->isTouchEnabled(), !popIn);
                if (popIn) {
                    EXPECT_LT(label->getScaleY(), 1.0f);
                }
                w.wait(0.15);
                EXPECT_TRUE(s->isTouchEnabled());
            }
        }
        EXPECT_TRUE(s->isFinished());
        // These 2.3 s cover the finishing sequence and the fade to the next level, whose entrance
        // is then waited out.
        w.wait(0.5 + 0.4 + 0.4 + 0.5 + 0.5);
        w.waitEntrance();
    }
    // The fourth move of level 3 ended the tutorial; level 4 has the full HUD.
    GameScene* s = w.scene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(w.manager()->getCurLvlIdx(), 4);
    EXPECT_FALSE(w.manager()->getIsTutorialMode());
    EXPECT_TRUE(w.node("rightHudLayer")->isVisible());
    EXPECT_TRUE(w.node("hintsItem")->isVisible());
    EXPECT_TRUE(w.node("menuItem")->isVisible());
    EXPECT_FALSE(w.node("tutorialLabel")->isVisible());
    EXPECT_TRUE(s->isTouchEnabled());
}

TEST(GameSceneTutorial, ReturningPlayerSeesMenuAndThePointerPulses) {
    PlayWorld w(1080, 1920);
    w.progressTo(2, 30);
    GameScene* s = w.start(false);
    // Level 2 begins at step 7 of the running count, not at step 1, although the levels before it
    // were not played here.
    EXPECT_EQ(w.manager()->getCurTutorialStep(), 7);
    w.waitEntrance();
    EXPECT_TRUE(w.node("menuItem")->isVisible());
    EXPECT_FALSE(w.node("hintsItem")->isVisible());
    EXPECT_FALSE(w.node("rightHudLayer")->isVisible());

    // The pulse: small, grown to 1.8x and faded over 0.5 / 0.6 s, small again at 0.7 s.
    GameScene* fresh = s;
    const float scale = fresh->getLayout().scale;
    // Showing the pointer again restarts its pulse, so the times below are measured from a known
    // moment. The expected sizes are multiples of the layout scale.
    fresh->showPointer(fresh->getTutorialTargetTile());
    vela::Node* pointer = w.node("tutorialPointer");
    EXPECT_FLOAT_EQ(pointer->getScale(), 0.65f * scale);
    EXPECT_EQ(pointer->getOpacity(), 255);
    w.wait(0.5);
    EXPECT_NEAR(pointer->getScale(), 1.8f * scale, 1e-4);
    w.wait(0.1);
    EXPECT_EQ(pointer->getOpacity(), 0);
    w.wait(0.1);
    EXPECT_FLOAT_EQ(pointer->getScale(), 0.65f * scale);
    EXPECT_EQ(pointer->getOpacity(), 255);

    // MENU leads out of the tutorial level.
    w.tapNode("menuItem");
    w.wait(0.4);
    EXPECT_TRUE(w.node("settingsLayer")->isVisible());
}
