// The play scene's way back into the level editor: the editor's test cycle.
#include "game/scenes/EditorScene.h"
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "vela/2d/Transition.h"
#include "vela/base/Director.h"

void GameScene::selectFinish(vela::Ref*) {
    GameManager* manager = GameManager::getInstance();
    manager->playEffect("sfx/sfx-button.ogg");
    disableTouch();
    // The editor opens in Ready mode on whatever level is current.
    manager->setIsTestMode(true);
    if (EditorScene* editor = EditorScene::createScene()) {
        vela::Director::getInstance()->replaceScene(
            vela::TransitionFade::create(0.5f, editor, vela::Color3B::WHITE));
    }
}
