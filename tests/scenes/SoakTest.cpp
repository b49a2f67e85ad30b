// The whole game under random fingers: the play scene and its pop-up, the level selection, and
// the editor with its two pop-ups (reached through the EDIT control of an editor-entry run), at
// two frame sizes, with each screen's rules checked after every frame. After the random part a
// level is played through by its stored solution, so input cannot have been left stuck.
// 2,000 events per frame size by default; LANES_SLOW=1 makes it 100,000.
#include <cstdio>
#include <cstdlib>
#include <random>

#include "game/board/Tables.h"
#include "game/popups/LaneSettingLayer.h"
#include "game/popups/LevelSettingLayer.h"
#include "game/popups/SettingsLayer.h"
#include "game/scenes/EditorScene.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/state/RunMode.h"
#include "tests/scenes/GameSceneFixture.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Transition.h"
#include "vela/action/ActionManager.h"

using lanes_test::PlayWorld;
using vela::Vec2;

namespace {

bool shown(const vela::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Every control of the scene that a finger could press now.
void controls(vela::Node* node, std::vector<vela::Node*>& out) {
    if (!node->isVisible()) return;
    const std::string kind = node->getKind();
    if (kind == "MenuItemLabel" || kind == "MenuItemSprite") out.push_back(node);
    for (vela::Node* child : node->getChildren()) controls(child, out);
}

struct Soak {
    PlayWorld& w;
    std::mt19937 rng;
    long frames = 0, idleFrames = 0, stuckFrames = 0;
    long playFrames = 0, selectionFrames = 0, editorFrames = 0, popUpFrames = 0;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    static bool idle() {
        return vela::Director::getInstance()->getActionManager()->getNumberOfRunningActions() == 0;
    }

    void checkPlay(GameScene* s) {
        ++playFrames;
        const Board& b = s->getBoard();
        ASSERT_GE(b.emptyTileIndex, 0);
        ASSERT_EQ(b.stateAt(b.emptyTileIndex), 0);
        auto* popUp = static_cast<SettingsLayer*>(w.node("settingsLayer"));
        ASSERT_NE(popUp, nullptr);
        if (popUp->isVisible()) {
            ++popUpFrames;
            ASSERT_FALSE(s->isTouchEnabled());
        }
        if (idle() && !s->isFinished()) {
            ASSERT_TRUE(popUp->isVisible() ? popUp->getOptionMenu()->isEnabled() : s->isTouchEnabled());
        }
    }

    void checkSelection(LevelSelectionScene* s) {
        ++selectionFrames;
        if (idle()) {
            ASSERT_TRUE(s->isTouchEnabled());
        }
    }

    void checkEditor(EditorScene* e) {
        ++editorFrames;
        const bool size = e->getLevelSettingLayer()->isVisible();
        const bool lane = e->getLaneSettingLayer()->isVisible();
        ASSERT_FALSE(size && lane) << "two pop-ups at once";
        ASSERT_EQ(e->getDimLayer()->isVisible(), size || lane);
        ASSERT_EQ(e->getEditorMenu()->isEnabled(), !(size || lane));
        popUpFrames += size || lane;
    }

    void check() {
        ++frames;
        vela::Scene* running = w.running();
        ASSERT_NE(running, nullptr);
        if (dynamic_cast<vela::TransitionScene*>(running)) return;
        if (auto* s = dynamic_cast<GameScene*>(running)) checkPlay(s);
        if (auto* s = dynamic_cast<LevelSelectionScene*>(running)) checkSelection(s);
        if (auto* e = dynamic_cast<EditorScene*>(running)) checkEditor(e);
        // Still and offering nothing to press for ten seconds: stuck.
        std::vector<vela::Node*> pressable;
        controls(running, pressable);
        stuckFrames = idle() && pressable.empty() ? stuckFrames + 1 : 0;
        ASSERT_LT(stuckFrames, 600) << "nothing to press on " << running->getKind();
        idleFrames += idle();
    }

    void stepChecked(int n) {
        for (int i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i) {
            w.steps(1);
            check();
        }
    }

    // A point worth touching on the running scene: a control, a cell, or anywhere.
    Vec2 target() {
        vela::Scene* running = w.running();
        const float height = w.visible().height;
        const int kind = pick(10);
        if (kind < 4) {
            std::vector<vela::Node*> pressable;
            controls(running, pressable);
            if (!pressable.empty()) {
                vela::Node* item = pressable[pick(static_cast<int>(pressable.size()))];
                const Vec2 at = item->getParent()->convertToWorldSpace(item->getPosition());
                if (shown(item) && at.x >= 0 && at.x < 320 && at.y >= 0 && at.y < height) return at;
            }
        } else if (kind < 8) {
            if (auto* s = dynamic_cast<GameScene*>(running)) {
                return PlayWorld::cellPoint(s, pick(s->getBoard().cellCount()));
            }
            if (auto* s = dynamic_cast<LevelSelectionScene*>(running))
                return s->getTilePositionForIndex(pick(20));
            if (auto* e = dynamic_cast<EditorScene*>(running)) {
                return e->getTilePositionForIndex(pick(e->getBoard().cellCount()));
            }
        }
        return Vec2(static_cast<float>(pick(320)), static_cast<float>(pick(static_cast<int>(height))));
    }

    void touch() {
        const Vec2 at = target();
        w.down(at);
        stepChecked(1 + pick(3));
        if (pick(3) == 0) {
            // A drag across a few neighbours (the editor's dot trail, a swipe).
            for (int k = 0, n = 1 + pick(4); k < n; ++k) {
                w.move(at + Vec2(float(pick(121) - 60), float(pick(121) - 60)));
                stepChecked(1 + pick(4));
            }
        }
        w.up(pick(4) == 0 ? target() : at);
        stepChecked(pick(5) == 0 ? pick(90) : 1 + pick(8));
    }
};

}  // namespace

TEST(Soak, RandomFingersOverEveryScreenThenASolutionStillPlays) {
    const bool slow = std::getenv("LANES_SLOW") && std::string(std::getenv("LANES_SLOW")) == "1";
    const int events = slow ? 100000 : 2000;
    const Vec2 frames[] = {Vec2(1080, 1920), Vec2(768, 1024)};
    for (const Vec2 frame : frames) {
        SCOPED_TRACE(std::to_string(int(frame.x)) + "x" + std::to_string(int(frame.y)));
        PlayWorld w(frame.x, frame.y);
        setEditorEntryEnabled(true);  // the EDIT control, and the editor's TEST back to play
        w.progressTo(30, 59);
        w.start(false);
        Soak soak{w, std::mt19937(20261224u + static_cast<unsigned>(frame.x))};
        for (int n = 0; n < events && !::testing::Test::HasFatalFailure(); ++n) soak.touch();
        soak.stepChecked(300);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        std::printf("%dx%d: %ld frames (%ld idle), play %ld, selection %ld, editor %ld, pop-ups %ld\n",
                    int(frame.x), int(frame.y), soak.frames, soak.idleFrames, soak.playFrames,
                    soak.selectionFrames, soak.editorFrames, soak.popUpFrames);
        EXPECT_GT(soak.playFrames, 0);
        EXPECT_GT(soak.selectionFrames, 0);
        EXPECT_GT(soak.editorFrames, 0);
        EXPECT_GT(soak.popUpFrames, 0);

        // Then a player's solution, on a fresh play scene of a stored level.
        setEditorEntryEnabled(false);
        w.manager()->setIsTestMode(false);
        w.manager()->setCurLvlIdx(12);
        vela::Director::getInstance()->replaceScene(GameScene::createScene());
        w.steps(1);
        w.waitEntrance();
        GameScene* s = w.scene();
        ASSERT_NE(s, nullptr);
        for (int m = 0; m < levelTable[12].moveCount; ++m) {
            ASSERT_TRUE(s->isTouchEnabled()) << "move " << m;
            w.tapCell(levelTable[12].moves[m]);
            w.wait(0.3);
        }
        EXPECT_TRUE(s->isFinished());
        EXPECT_TRUE(s->getBoard().isSolved());
    }
}
