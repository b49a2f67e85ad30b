// The play scene's keys. Every key stands for a control the screen shows and goes through that
// control's own action (a menu item's press, the block's move), so it does what the touch does
// and only when the touch could: nothing while input is off, nothing on a hidden control. M is
// the exception, as the player may switch the music off wherever they are, the tutorial too.
#include "game/popups/SettingsLayer.h"
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "game/ui/Style.h"
#include "vela/2d/Label.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Sprite.h"
#include "vela/event/Event.h"
#include "vela/event/EventDispatcher.h"
#include "vela/event/EventListener.h"

using namespace vela;

namespace {

MenuItem* itemNamed(Menu* menu, const char* name) {
    return dynamic_cast<MenuItem*>(menu->getChildByName(name));
}

// A key with no Ctrl, Alt or command key held (Shift may be).
bool isPlain(const EventKeyboard& key) {
    return !key.hasModifier(KeyModifier::CTRL | KeyModifier::ALT | KeyModifier::META);
}

}  // namespace

void GameScene::setupKeys() {
    // The ring must read on the background and on every block it goes around.
    // Over the pop-up's bands it takes whichever of the same colours reads best there.
    const std::vector<Color3B> palette = {themeColors[kThemeInterface1], themeColors[kThemeInterface2],
                                          Color3B(255, 255, 255), Color3B(24, 24, 24)};
    keyFocusRing = KeyFocusRing::create(
        getRingColor(palette, {themeColors[kThemeBackground], getTileColor(0), getTileColor(1), getTileColor(2)}),
        palette);
    // Above the pop-up, which was added at the same depth before it.
    addChild(keyFocusRing, kOverlayZOrder);
    keyListener = EventListenerKeyboard::create();
    keyListener->onKeyPressed = [this](EventKeyboard* event) { onKeyPressed(event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener, this);
}

GameScene::KeyFocusContext GameScene::getKeyFocusContext() const {
    if (board.finished || leaving) return kFocusNone;
    if (settingsLayer->isVisible())
        return settingsLayer->getOptionMenu()->isEnabled() ? kFocusPopUp : kFocusNone;
    if (hintPlaying) return rightMenu->canPress(skipItem) ? kFocusSkip : kFocusNone;
    return touchListener->isEnabled() ? kFocusBoard : kFocusNone;
}

std::vector<FocusTarget> GameScene::getKeyFocusTargets(KeyFocusContext context) const {
    std::vector<FocusTarget> targets;
    auto boxOf = [](const MenuItem* item) {
        return item->getParent()->getNodeToWorldTransform().applyToRect(item->getBoundingBox());
    };
    switch (context) {
        case kFocusNone:
            break;
        case kFocusBoard: {
            const bool tutorial = GameManager::getInstance()->getIsTutorialMode();
            for (int tile = 0; tile < width * height; ++tile) {
                // In the tutorial only the marked block answers a tap.
                if (!board.canMove(tile) || (tutorial && tile != tutorialTargetTile)) continue;
                const Vec2 face = boardLayer->convertToWorldSpace(getTilePositionForIndex(tile) +
                                                                  Vec2(0, static_cast<float>(dotLift)));
                targets.push_back(
                    {tile, Rect(face.x - tileWidth / 2, face.y - tileHeight / 2, tileWidth, tileHeight),
                     true});
            }
            break;
        }
        case kFocusPopUp: {
            Menu* menu = settingsLayer->getOptionMenu();
            const std::vector<Node*>& children = menu->getChildren();
            for (size_t i = 0; i < children.size(); ++i) {
                auto* item = dynamic_cast<MenuItem*>(children[i]);
                if (!menu->canPress(item)) continue;
                const Rect box = boxOf(item);
                targets.push_back({static_cast<int>(i), box, false, getColoursUnder(settingsLayer, box)});
            }
            break;
        }
        case kFocusSkip:
            targets.push_back({0, boxOf(skipItem), false});
            break;
    }
    return targets;
}

void GameScene::refreshKeyFocus() {
    if (!keyFocusRing) return;
    const KeyFocusContext context = getKeyFocusContext();
    // A pop-up opened again starts on its first button.
    if (context == kFocusPopUp && lastKeyFocusContext != kFocusPopUp)
        keyFocusRing->forgetContext(kFocusPopUp);
    lastKeyFocusContext = context;
    if (!keyFocusRing->isActive()) {
        keyFocusRing->setVisible(false);
        return;
    }
    keyFocusRing->follow(context, getKeyFocusTargets(context));
}

void GameScene::pressKeyFocus() {
    const int id = keyFocusRing->getFocusId();
    if (id < 0) return;
    switch (getKeyFocusContext()) {
        case kFocusNone:
            return;
        case kFocusBoard: {
            const int destination = board.emptyTileIndex;
            selectBlock(id);
            // The ring goes with the block to its new cell.
            if (board.emptyTileIndex != destination) keyFocusRing->setFocusId(destination);
            return;
        }
        case kFocusPopUp: {
            Menu* menu = settingsLayer->getOptionMenu();
            if (id < static_cast<int>(menu->getChildren().size()))
                menu->pressItem(dynamic_cast<MenuItem*>(menu->getChildren()[id]));
            return;
        }
        case kFocusSkip:
            rightMenu->pressItem(skipItem);
            return;
    }
}

void GameScene::toggleMusicByKey() {
    Menu* popUpMenu = settingsLayer->getOptionMenu();
    if (settingsLayer->isVisible() && popUpMenu->pressItem(itemNamed(popUpMenu, "musicItem"))) return;
    // What the pop-up's MUSIC does, from anywhere.
    GameManager* gm = GameManager::getInstance();
    gm->playEffect(kButtonSoundPath);
    gm->setIsMusicOn(!gm->getIsMusicOn());
    settingsLayer->reload();
}

void GameScene::onKeyPressed(EventKeyboard* event) {
    const bool ringWasShown = keyFocusRing->isVisible();
    keyFocusRing->activate();
    refreshKeyFocus();

    const bool plain = isPlain(*event);
    const bool popUpShown = settingsLayer->isVisible();
    Menu* popUpMenu = settingsLayer->getOptionMenu();
    const FocusMove move = getFocusMove(*event);
    if (move != FocusMove::NONE) {
        // The first key only brings the ring.
        if (ringWasShown && plain) keyFocusRing->move(move, keyFocusRing->getPosition());
        return;
    }
    switch (event->getKeyCode()) {
        case KeyCode::ENTER:
        case KeyCode::SPACE:
            if (ringWasShown && plain) pressKeyFocus();
            break;
        case KeyCode::ESCAPE:
            if (popUpShown) {
                popUpMenu->pressItem(itemNamed(popUpMenu, "closeItem"));
            } else if (hintPlaying) {
                rightMenu->pressItem(skipItem);
            } else {
                leftMenu->pressItem(menuItem);
            }
            break;
        case KeyCode::BACKSPACE:
            rightMenu->pressItem(undoItem);
            break;
        case KeyCode::U:
            if (plain) rightMenu->pressItem(undoItem);
            break;
        case KeyCode::Z:
            if (event->hasModifier(KeyModifier::CTRL | KeyModifier::META)) rightMenu->pressItem(undoItem);
            break;
        case KeyCode::R:
            if (!plain) break;
            if (popUpShown) {
                popUpMenu->pressItem(itemNamed(popUpMenu, "restartItem"));
            } else if (leftMenu->canPress(menuItem)) {
                // RESTART lies behind MENU: wherever MENU could be pressed.
                selectRestart(nullptr);
            }
            break;
        case KeyCode::H:
            if (plain) leftMenu->pressItem(hintsItem);
            break;
        case KeyCode::M:
            if (plain) toggleMusicByKey();
            break;
        default:
            break;
    }
    refreshKeyFocus();
}
