// Cues beside the board's colours and motions: the dead end said in words, and the nudge of a
// block that was tapped but cannot move.
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "game/ui/Style.h"
#include "vela/2d/Label.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Sprite.h"
#include "vela/action/Actions.h"

using namespace vela;

namespace {

constexpr int kPulseActionTag = 2102;
// Out and back in 6 frames, well inside a slide's 14; far enough to be seen at every scale.
constexpr float kNudgeHalfTime = 0.05f;
constexpr float kNudgeShare = 0.07f;  // of a tile's width

}  // namespace

void GameScene::setupCues() {
    deadEndLabel = Label::createWithTTF("NO MOVES LEFT", kFontPath, 18 * screenScale, Size(0, 0),
                                        TextHAlignment::CENTER, TextVAlignment::CENTER);
    deadEndLabel->setName("deadEndLabel");
    deadEndLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    deadEndLabel->setColor(themeColors[kThemeInterface2]);
    // Where the tutorial's text stands: a dead end never comes in the tutorial.
    deadEndLabel->setPosition(tutorialLabel->getPosition());
    deadEndLabel->setOpacity(0);
    deadEndLabel->setVisible(false);
    addChild(deadEndLabel);
}

void GameScene::checkDeadEnd() {
    if (!board.isDeadEnd() || deadEndShown) return;
    deadEndShown = true;
    deadEndLabel->stopAllActions();
    deadEndLabel->setOpacity(0);
    deadEndLabel->setVisible(true);
    deadEndLabel->runAction(FadeTo::create(0.3f, 255));
    // One pulse of UNDO, the way out.
    undoItem->stopActionByTag(kPulseActionTag);
    undoItem->setScale(1.0f);
    Action* pulse = Sequence::create(EaseSineOut::create(ScaleTo::create(0.15f, 1.25f)),
                                     EaseSineIn::create(ScaleTo::create(0.15f, 1.0f)));
    pulse->setTag(kPulseActionTag);
    undoItem->runAction(pulse);
}

void GameScene::hideDeadEnd() {
    if (!deadEndShown) return;
    deadEndShown = false;
    undoItem->stopActionByTag(kPulseActionTag);
    undoItem->setScale(1.0f);
    deadEndLabel->stopAllActions();
    deadEndLabel->runAction(Sequence::create(FadeTo::create(0.12f, 0), Hide::create()));
}

bool GameScene::showsBlock(int index) const {
    return index >= 0 && index < board.cellCount() && index != board.emptyTileIndex &&
           board.stateAt(index) >= 0 && tileSprites[index]->isVisible();
}

void GameScene::nudgeBlock(int index) {
    if (!showsBlock(index)) return;
    const Vec2 home = getTilePositionForIndex(index);
    Vec2 toward = getTilePositionForIndex(board.emptyTileIndex) - home;
    const float length = toward.length();
    if (length <= 0.0f) return;
    toward = toward * (kNudgeShare * tileWidth / length);
    for (const auto& [node, rest] : blockNodes(index)) {
        node->stopActionByTag(kNudgeActionTag);
        node->setPosition(rest);
        Action* nudge = Sequence::create(EaseSineOut::create(MoveTo::create(kNudgeHalfTime, rest + toward)),
                                         EaseSineIn::create(MoveTo::create(kNudgeHalfTime, rest)));
        nudge->setTag(kNudgeActionTag);
        node->runAction(nudge);
    }
}

void GameScene::stopNudge(int index) {
    for (const auto& [node, rest] : blockNodes(index)) {
        if (!node->getActionByTag(kNudgeActionTag)) continue;
        node->stopActionByTag(kNudgeActionTag);
        node->setPosition(rest);
    }
}

std::vector<std::pair<Node*, Vec2>> GameScene::blockNodes(int index) const {
    const Vec2 home = getTilePositionForIndex(index);
    return {{tileSprites[index], home},
            {dotSprites[index], home + Vec2(0, static_cast<float>(dotLift))},
            {shapeSprites[index], getShapePosition(index)}};
}
