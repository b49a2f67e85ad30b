// Hint Mode: the board goes back to its start behind a cover and the first two thirds of the
// stored solution replay on it; SKIP makes the rest of the replay instant. Once per scene.
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "game/ui/Style.h"
#include "vela/2d/Label.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Sprite.h"
#include "vela/action/Actions.h"
#include "vela/base/Director.h"

using namespace vela;

namespace {

FiniteTimeAction* slide(Node* node, float dx) {
    return TargetedAction::create(node, EaseSineOut::create(MoveBy::create(0.3f, Vec2(dx, 0))));
}

}  // namespace

void GameScene::selectHint(Ref* /*sender*/) {
    if (board.finished || hintPlaying || hintTransition) return;
    GameManager::getInstance()->playEffect(kButtonSoundPath);
    disableTouch();
    showHint();
}

void GameScene::showHint() {
    disableTouch();
    // Until the replay starts nothing may give input back, the reset's undo endings included.
    hintTransition = true;
    const float half = Director::getInstance()->getVisibleSize().width / 2;
    runAction(Sequence::create(
        Spawn::create(slide(menuItem, -half), slide(hintsItem, -half), slide(menuBase, -half),
                      slide(hintsBase, -half), slide(undoItem, half), slide(undoBase, half)),
        TargetedAction::create(coverLayer, Show::create()),
        TargetedAction::create(coverLayer, FadeTo::create(0.35f, 255)), CallFunc::create([this] {
            setControlDimmed(hintsBase, hintsItem, true);
            hintUsed = true;
            resetMoves();
        }),
        DelayTime::create(0.3f), TargetedAction::create(coverLayer, FadeTo::create(0.35f, 0)),
        TargetedAction::create(coverLayer, Hide::create()),
        Spawn::create(slide(hintTitleBase, half), slide(hintTitleLabel, half), slide(skipItem, -half),
                      slide(skipBase, -half)),
        DelayTime::create(0.4f), CallFunc::create([this] {
            hintTransition = false;
            hintStep = 0;
            hintSkip = false;
            hintSkipSounded = false;
            hintPlaying = true;
            enableTouch();
            playHint();
        })));
}

void GameScene::playHint() {
    if (!hintPlaying) return;
    const int tile = hintStep < levelData.moveCount ? levelData.moves[hintStep] : -1;
    // A replayed move uses up the block's move like the player's, but is not recorded, so UNDO
    // cannot reach back into the replay. A stored solution that does not fit the board (an
    // editor recording) ends the replay rather than moving a block that cannot move.
    const std::optional<MoveStep> step =
        hintStep < getHintReplayCount() ? board.moveUnrecorded(tile) : std::nullopt;
    if (!step) {
        endHint();
        return;
    }
    // The moves after SKIP follow one a frame: they sound as one, not as a burst of clicks.
    if (!hintSkip || !hintSkipSounded) GameManager::getInstance()->playEffect(kMoveSoundPath);
    hintSkipSounded = hintSkip;
    swapTiles(*step, false, true);
}

void GameScene::endHint() {
    disableTouch();
    const float half = Director::getInstance()->getVisibleSize().width / 2;
    runAction(Sequence::create(
        Spawn::create(slide(hintTitleBase, -half), slide(hintTitleLabel, -half), slide(skipItem, half),
                      slide(skipBase, half)),
        Spawn::create(slide(menuItem, half), slide(hintsItem, half), slide(menuBase, half),
                      slide(hintsBase, half), slide(undoItem, -half), slide(undoBase, -half)),
        CallFunc::create([this] {
            hintPlaying = false;
            hintSkip = false;
            enableTouch();
        })));
}

void GameScene::selectReturn(Ref* /*sender*/) {
    GameManager::getInstance()->playEffect(kButtonSoundPath);
    // SKIP only means something while the replay runs; a stray flag would make later moves instant.
    if (hintPlaying) hintSkip = true;
}
