// Thousands of random taps and drags at random times over the play scene, its HUD, the settings
// pop-up and Hint Mode, with the board and input checked after every frame. LANES_SLOW=1 makes
// the run much longer.
#include <cstdio>
#include <cstdlib>
#include <random>

#include "game/board/Tables.h"
#include "game/popups/SettingsLayer.h"
#include "game/ui/Style.h"
#include "tests/scenes/GameSceneFixture.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Transition.h"
#include "vela/action/ActionManager.h"

using lanes_test::PlayWorld;
using vela::Vec2;

namespace {

struct Checker {
    PlayWorld& w;
    const GameScene* scene = nullptr;
    int totalMoves = 0;  // moves left on the level's starting board
    long checkedFrames = 0;
    std::vector<vela::Sprite*> tiles, dots, flats;
    SettingsLayer* popUp = nullptr;
    long idleFrames = 0;
    // What the run went through, so that it is known to cover the HUD, the pop-up and Hint Mode.
    long popUpFrames = 0, hintFrames = 0, scenes = 0;

    void check() {
        GameScene* s = w.scene();
        if (!s || !s->isRunning()) {
            scene = nullptr;  // a later scene may reuse the address
            return;
        }
        if (s != scene) {
            scene = s;
            Board start;
            ASSERT_EQ(start.load(s->getLevelData()), LoadResult::Ok);
            totalMoves = start.movesLeft();
            tiles.clear();
            dots.clear();
            flats.clear();
            for (int i = 0; i < start.cellCount(); ++i) {
                const std::string n = "[" + std::to_string(i) + "]";
                tiles.push_back(static_cast<vela::Sprite*>(w.node("tileSprites" + n)));
                dots.push_back(static_cast<vela::Sprite*>(w.node("dotSprites" + n)));
                flats.push_back(static_cast<vela::Sprite*>(w.node("flatSprites" + n)));
            }
            popUp = static_cast<SettingsLayer*>(w.node("settingsLayer"));
            ++scenes;
        }
        popUpFrames += popUp->isVisible();
        hintFrames += s->isHintPlaying();
        ++checkedFrames;
        const Board& b = s->getBoard();

        // One empty tile; every move taken is either recorded or a replayed hint move.
        int empties = 0;
        for (int i = 0; i < b.cellCount(); ++i) empties += b.stateAt(i) == 0 && i == b.emptyTileIndex;
        ASSERT_EQ(empties, 1);
        ASSERT_GE(b.emptyTileIndex, 0);
        // (a replayed move counts once its slide has ended).
        const int accounted = b.movesLeft() + int(b.moveHistory.size()) + s->getHintStep();
        if (s->isHintPlaying()) {
            ASSERT_TRUE(accounted == totalMoves || accounted == totalMoves - 1) << accounted;
        } else {
            ASSERT_EQ(accounted, totalMoves)
                << "left " << b.movesLeft() << " history " << b.moveHistory.size() << " hint step "
                << s->getHintStep() << " transition " << s->isHintTransition() << " frame " << checkedFrames;
        }

        // At most one block slides, except for the undo-all behind the Hint Mode cover (a nudge
        // is no slide: it may run beside one).
        if (!s->isHintTransition()) {
            int sliding = 0;
            for (int i = 0; i < b.cellCount(); ++i) {
                const bool nudged = tiles[i]->getActionByTag(GameScene::kNudgeActionTag) != nullptr;
                sliding += tiles[i]->getNumberOfRunningActions() > (nudged ? 1 : 0);
            }
            ASSERT_LE(sliding, 1);
        }

        if (popUp->isVisible() || s->isHintTransition()) {
            ASSERT_FALSE(s->isTouchEnabled()) << popUp->isVisible() << s->isHintTransition();
        }

        // Once everything has stopped moving, input is back: the board's or the pop-up's.
        if (vela::Director::getInstance()->getActionManager()->getNumberOfRunningActions() == 0 &&
            !s->isFinished()) {
            ++idleFrames;
            if (popUp->isVisible()) {
                ASSERT_TRUE(popUp->getOptionMenu()->isEnabled());
            } else {
                ASSERT_TRUE(s->isTouchEnabled());
            }
            // The sprites show the board.
            for (int i = 0; i < b.cellCount(); ++i) {
                const int state = b.stateAt(i);
                vela::Sprite* tile = tiles[i];
                const bool block = state >= 0 && i != b.emptyTileIndex;
                ASSERT_EQ(tile->isVisible(), block) << i;
                ASSERT_EQ(flats[i]->isVisible(), i == b.emptyTileIndex) << i;
                if (block) {
                    ASSERT_EQ(dots[i]->getSpriteFrameName(), getTileFrameName(state)) << i;
                    ASSERT_EQ(tile->getColor(), s->getTileColor(b.colorAt(i))) << i;
                    ASSERT_EQ(tile->getPosition(), s->getTilePositionForIndex(i)) << i;
                }
            }
        }
    }
};

}  // namespace

TEST(GameSceneRandom, TapsAndDragsKeepTheBoardWholeAndInputAlive) {
    const bool slow = std::getenv("LANES_SLOW") && std::string(std::getenv("LANES_SLOW")) == "1";
    const int touches = slow ? 60000 : 3000;
    std::mt19937 rng(20201224);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

    PlayWorld w(1080, 1920);
    w.progressTo(4 + pick(56), 59);
    w.start(false);
    Checker checker{w};
    auto stepChecked = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            w.steps(1);
            checker.check();
            if (::testing::Test::HasFatalFailure()) return;
        }
    };
    const char* buttons[] = {"menuItem",  "hintsItem", "undoItem",    "skipItem", "musicItem",
                             "soundItem", "closeItem", "restartItem", "quitItem"};
    for (int n = 0; n < touches && !::testing::Test::HasFatalFailure(); ++n) {
        // After a quit or the last level, play on with another level.
        if (!w.scene() && !dynamic_cast<vela::TransitionScene*>(w.running())) {
            w.manager()->setCurLvlIdx(4 + pick(56));
            vela::Director::getInstance()->replaceScene(GameScene::createScene());
            stepChecked(1);
            continue;
        }
        GameScene* s = w.scene();
        Vec2 at(static_cast<float>(pick(320)), static_cast<float>(pick(int(w.visible().height))));
        const int kind = pick(10);
        if (s && kind < 5) {
            // Mostly cells, where the moves are, sometimes the restart and quit choices.
            at = PlayWorld::cellPoint(s, pick(s->getBoard().cellCount()));
        } else if (s && kind < 8) {
            const int b = pick(n % 7 == 0 ? 9 : 7);
            const Vec2 c = w.centreOf(buttons[b]);
            // Buttons parked off-screen cannot be touched.
            if (c.x >= 0 && c.x < 320 && c.y >= 0 && c.y < w.visible().height) at = c;
        }
        w.down(at);
        stepChecked(1 + pick(3));
        if (pick(4) == 0) {
            w.move(at + Vec2(float(pick(81) - 40), float(pick(81) - 40)));
            stepChecked(1 + pick(10));
        }
        w.up(pick(3) == 0 ? Vec2(float(pick(320)), float(pick(400))) : at);
        stepChecked(pick(4) == 0 ? pick(60) : 1 + pick(8));
    }
    stepChecked(600);
    EXPECT_GT(checker.idleFrames, 100);
    EXPECT_GT(checker.popUpFrames, 0);
    EXPECT_GT(checker.hintFrames, 0);
    EXPECT_GT(checker.scenes, 2);
    std::printf("frames %ld, idle %ld, pop-up %ld, hint replay %ld, scenes %ld\n", checker.checkedFrames,
                checker.idleFrames, checker.popUpFrames, checker.hintFrames, checker.scenes);
}
