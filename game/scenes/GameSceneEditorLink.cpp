// The play scene's way back into the level editor: the editor's test cycle.
#include "game/popups/EditorPanel.h"
#include "game/scenes/EditorScene.h"
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "game/state/RunMode.h"
#include "game/ui/Style.h"
#include "vela/2d/Label.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Transition.h"
#include "vela/base/Director.h"

void GameScene::selectFinish(vela::Ref*) {
    GameManager* manager = GameManager::getInstance();
    manager->playEffect(kButtonSoundPath);
    disableTouch();
    // The editor opens in Ready mode on whatever level is current.
    manager->setIsTestMode(true);
    if (EditorScene* editor = EditorScene::createScene()) {
        vela::Director::getInstance()->replaceScene(
            vela::TransitionFade::create(0.5f, editor, vela::Color3B::WHITE));
    }
}

void GameScene::addFinishControl() {
    if (!isEditorEntryEnabled()) return;
    const vela::Size visible = vela::Director::getInstance()->getVisibleSize();
    vela::Label* label = vela::Label::createWithTTF("EDIT", kFontPath, 14);
    label->setColor(editorColors(themeColors).text);
    // Inert whenever the scene's own input is off: during slides, Hint Mode, a pop-up or the
    // completion sequence.
    vela::MenuItemLabel* item = vela::MenuItemLabel::create(label, [this](vela::Ref* sender) {
        if (isTouchEnabled()) selectFinish(sender);
    });
    item->setName("EDIT");
    item->setTouchPadding(10, 10);
    item->setPosition(visible.width - 35, visible.height - 35 - tallInset);
    vela::Menu* menu = vela::Menu::create(item);
    menu->setName("editMenu");
    menu->setPosition(0, 0);
    // Under the pop-ups and overlays, above the board.
    addChild(menu, kUnderOverlayZOrder);
}
