// The editor's one key: Escape on an open pop-up is its CANCEL or CLOSE, pressed as a finger
// would press it.
#include "game/popups/LaneSettingLayer.h"
#include "game/popups/LevelSettingLayer.h"
#include "game/scenes/EditorScene.h"
#include "vela/2d/Menu.h"
#include "vela/event/Event.h"
#include "vela/event/EventDispatcher.h"
#include "vela/event/EventListener.h"

void EditorScene::setupKeys() {
    auto* keys = vela::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](vela::EventKeyboard* event) { onKeyPressed(event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void EditorScene::onKeyPressed(vela::EventKeyboard* event) {
    if (event->getKeyCode() != vela::KeyCode::ESCAPE) return;
    auto press = [](vela::Menu* menu, const char* name) {
        menu->pressItem(dynamic_cast<vela::MenuItem*>(menu->getChildByName(name)));
    };
    if (levelSettingLayer->isVisible()) {
        press(levelSettingLayer->getMenu(), "CANCEL");
    } else if (laneSettingLayer->isVisible()) {
        press(laneSettingLayer->getMenu(), "CLOSE");
    }
}
