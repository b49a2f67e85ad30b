// The level selection's keys and wheel. Paging goes through PREV and NEXT themselves, a level
// through the same start as a finger lifted on its tile, so both are refused while input is off
// (during the entrance and every page change) exactly as touches are.
#include "game/scenes/LevelSelectionScene.h"
#include "game/state/GameManager.h"
#include "game/ui/Style.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Menu.h"
#include "vela/event/Event.h"
#include "vela/event/EventDispatcher.h"
#include "vela/event/EventListener.h"

namespace {

constexpr int kFocusLevels = 1;
constexpr int kFocusEndless = 1000;  // the endless page's entry; tiles use their tile index

}  // namespace

void LevelSelectionScene::setupKeys() {
    // The ring must read on the background and on every block it goes around.
    keyFocusRing = KeyFocusRing::create(
        getRingColor({themeColors[kThemeInterface1], themeColors[kThemeInterface2],
                      vela::Color3B(255, 255, 255), vela::Color3B(24, 24, 24)},
                     {themeColors[kThemeBackground], getTileColor(0), getTileColor(1), getTileColor(2)}));
    addChild(keyFocusRing, kOverlayZOrder - 1);  // under the page overlay, which hides the board
    keyListener = vela::EventListenerKeyboard::create();
    keyListener->retain();
    keyListener->onKeyPressed = [this](vela::EventKeyboard* event) { onKeyPressed(event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener, this);
    wheelListener = vela::EventListenerMouse::create();
    wheelListener->retain();
    wheelListener->onMouseScroll = [this](vela::EventMouse* event) { onMouseScroll(event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheelListener, this);
}

std::vector<FocusTarget> LevelSelectionScene::getKeyFocusTargets() const {
    std::vector<FocusTarget> targets;
    if (!touchListener->isEnabled()) return targets;
    if (isEndlessPage()) {
        const vela::Rect box = endlessItem->getBoundingBox();
        const vela::Vec2 corner = endlessMenu->convertToWorldSpace(vela::Vec2(box.getMinX(), box.getMinY()));
        targets.push_back({kFocusEndless, vela::Rect(corner.x, corner.y, box.size.width, box.size.height), false});
        return targets;
    }
    GameManager* gm = GameManager::getInstance();
    for (int tile = 0; tile < board.width * board.height; ++tile) {
        if (board.stateAt(tile) < 1) continue;
        if (gm->getLevelStatus(kLevelsPerSet * setIndex + tileLevelOffsets[tile]) == 0) continue;
        const vela::Vec2 centre = boardLayer->convertToWorldSpace(getTilePositionForIndex(tile));
        const float w = layout.tileWidth;
        const float h = layout.tileHeight;
        targets.push_back({tile, vela::Rect(centre.x - w / 2, centre.y - h / 2, w, h), true});
    }
    return targets;
}

void LevelSelectionScene::refreshKeyFocus() {
    if (!keyFocusRing) return;
    if (!keyFocusRing->isActive()) {
        keyFocusRing->setVisible(false);
        return;
    }
    keyFocusRing->follow(kFocusLevels, getKeyFocusTargets());
}

void LevelSelectionScene::onKeyPressed(vela::EventKeyboard* event) {
    const bool ringWasShown = keyFocusRing->isVisible();
    keyFocusRing->activate();
    refreshKeyFocus();
    if (event->hasModifier(vela::KeyModifier::CTRL | vela::KeyModifier::ALT | vela::KeyModifier::META))
        return;

    switch (event->getKeyCode()) {
        case vela::KeyCode::LEFT:
        case vela::KeyCode::PAGE_UP:
            bottomMenu->pressItem(prevItem);
            break;
        case vela::KeyCode::RIGHT:
        case vela::KeyCode::PAGE_DOWN:
            bottomMenu->pressItem(nextItem);
            break;
        case vela::KeyCode::TAB:
        case vela::KeyCode::UP:
        case vela::KeyCode::DOWN:
            // The first key only brings the ring.
            if (ringWasShown) keyFocusRing->move(getFocusMove(*event), keyFocusRing->getPosition());
            break;
        case vela::KeyCode::ENTER:
        case vela::KeyCode::SPACE:
            if (!ringWasShown || !touchListener->isEnabled()) break;
            if (keyFocusRing->getFocusId() == kFocusEndless)
                selectEndless(nullptr);
            else
                selectLevelTile(keyFocusRing->getFocusId());
            break;
        case vela::KeyCode::ESCAPE:
            // Back to the level the player came from, as choosing it here would.
            if (!touchListener->isEnabled()) break;
            if (GameManager::getInstance()->getPlayKind() == PlayKind::Endless)
                selectEndless(nullptr);
            else
                startLevel(GameManager::getInstance()->getCurLvlIdx());
            break;
        case vela::KeyCode::M: {
            GameManager* gm = GameManager::getInstance();
            gm->playEffect(kButtonSoundPath);
            gm->setIsMusicOn(!gm->getIsMusicOn());
            break;
        }
        default:
            break;
    }
    refreshKeyFocus();
}

void LevelSelectionScene::onMouseScroll(vela::EventMouse* event) {
    // Turning the wheel toward the player goes on through the sets, as scrolling down a page.
    if (event->getScrollY() < 0) {
        bottomMenu->pressItem(nextItem);
    } else {
        bottomMenu->pressItem(prevItem);
    }
}
