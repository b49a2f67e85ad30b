// The tutorial of the first four levels: one step per move along the stored solution, a
// pulsing marker on the block to move, a line of text, and the HUD parts a beginner does not need
// kept out of sight.
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "vela/2d/Label.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Sprite.h"
#include "vela/action/Actions.h"

using namespace vela;

// Index into levelData.moves for a step, counted afresh in each tutorial level: step 9 belongs to
// the level whose steps start at 7, so it shows entry 9 - 7 = 2. Entry 0 of the table is a filler,
// since steps count from 1. The groups must agree with tutorialStartSteps.
const int GameScene::tutorialStepMoves[kLastTutorialStep + 1] = {0, 0, 1, 0, 1, 2, 3, 0,
                                                                 1, 2, 3, 4, 0, 1, 2, 3};

// Consecutive steps with equal text share one message. isPopInStep compares neighbours, so a
// changed character in one of a run makes the label pop in again.
const char* const GameScene::tutorialStepTexts[kLastTutorialStep + 1] = {
    "",
    "Tap to move blocks",
    "Tap to move blocks",
    "Only blocks adjacent to\nthe empty tile can be moved",
    "Only blocks adjacent to\nthe empty tile can be moved",
    "Only blocks adjacent to\nthe empty tile can be moved",
    "Only blocks adjacent to\nthe empty tile can be moved",
    "Blocks and lanes have their own colors",
    "Blocks and lanes have their own colors",
    "Move blocks to the correct\nlane based on their colors",
    "Move blocks to the correct\nlane based on their colors",
    "Move blocks to the correct\nlane based on their colors",
    "Dots indicate remaining moves\nfor their respective blocks",
    "Dots indicate remaining moves\nfor their respective blocks",
    "Make sure that all\navailable moves are used",
    "Make sure that all\navailable moves are used",
};

const int GameScene::tutorialStartSteps[4] = {1, 3, 7, 12};

// True where the message changes, at steps 1, 3, 7, 9, 12 and 14. The range test comes first
// because the comparison reads entry step - 1.
bool GameScene::isPopInStep(int step) {
    if (step < 1 || step > kLastTutorialStep) return false;
    return step == 1 || std::string(tutorialStepTexts[step]) != tutorialStepTexts[step - 1];
}

void GameScene::hideTutorialHud() {
    hintsBase->setVisible(false);
    hintsItem->setVisible(false);
    rightHudLayer->setVisible(false);
    // The tutorial covers level indexes 0 to 3, so an index of 4 or more means the player has been
    // past it and may have the menu.
    const bool returning = GameManager::getInstance()->getLastLevelIdx() >= 4;
    menuBase->setVisible(returning);
    menuItem->setVisible(returning);
}

// Sets up the current step. Each path ends by enabling touch, either at once or, for a new
// message, after the label has unfolded.
void GameScene::checkTutorial() {
    GameManager* gm = GameManager::getInstance();
    if (!gm->getIsTutorialMode()) {
        enableTouch();
        return;
    }
    const int step = gm->getCurTutorialStep();
    // An out-of-range step becomes -1, so the test below catches it together with an entry beyond
    // the solution's length.
    const int entry = step >= 1 && step <= kLastTutorialStep ? tutorialStepMoves[step] : -1;
    if (entry < 0 || entry >= levelData.moveCount) {
        // A step that this level's solution cannot show: play on without the tutorial.
        gm->setIsTutorialMode(false);
        enableTouch();
        return;
    }
    tutorialTargetTile = levelData.moves[entry];
    showPointer(tutorialTargetTile);
    tutorialLabel->setString(tutorialStepTexts[step]);
    if (isPopInStep(step)) {
        tutorialLabel->setVisible(true);
        tutorialLabel->setOpacity(255);
        tutorialLabel->setScaleY(0.0f);
        // Touch comes back from the callback, 0.15 seconds later, so a block cannot be tapped
        // while the text is still opening.
        tutorialLabel->runAction(Sequence::create(EaseSineIn::create(ScaleTo::create(0.15f, 1.0f, 1.0f)),
                                                  CallFunc::create([this] { enableTouch(); })));
    } else {
        enableTouch();
    }
}

// The pulse grows from small to large while fading out. The spawn lasts as long as its longest
// part, 0.6 seconds, and the delay makes a cycle 0.7.
void GameScene::showPointer(int tile) {
    const int c = board.colorAt(tile);
    const Color3B dotColour = getInverseTileColor(c);
    const Color3B blockColour = getTileColor(c);
    const float small = 0.65f * scale;
    const float large = 1.8f * scale;

    Sprite* pointer = tutorialPointer;
    pointerShown = true;
    // Ends an earlier pulse or a fade begun by hidePointer, which would otherwise work against the
    // new one.
    pointer->stopAllActions();
    pointer->setPosition(getTilePositionForIndex(tile) + Vec2(0, static_cast<float>(dotLift)));
    pointer->setVisible(true);
    pointer->setColor(dotColour);
    pointer->setOpacity(255);
    pointer->setScale(small);
    pointer->runAction(RepeatForever::create(
        Sequence::create(Spawn::create(ScaleTo::create(0.5f, large), TintTo::create(0.5f, blockColour),
                                       FadeTo::create(0.6f, 0)),
                         DelayTime::create(0.1f), CallFunc::create([pointer, dotColour, small] {
                             // The actions run to absolute values, so without this reset the
                             // second cycle would start large and invisible.
                             pointer->setColor(dotColour);
                             pointer->setScale(small);
                             pointer->setOpacity(255);
                         }))));
}

void GameScene::hidePointer() {
    pointerShown = false;
    // The pulse must stop before the fade, as its callback would set the opacity back to 255.
    tutorialPointer->stopAllActions();
    tutorialPointer->runAction(FadeTo::create(0.12f, 0));
}
