/*
 * Lets the user pick a board size and turns it into the current level. init reads the starting
 * size from GameManager and builds two value rows with arrows; the arrow handlers all go through
 * stepValue, which changes mapWidth or mapHeight, its label and its arrows together. The size
 * lives in those two members alone until selectUpdate writes a fresh level and tells the delegate.
 * CANCEL writes nothing. The arrows must exist before reloadArrows or setMapSize runs, as both
 * reach through the button pointers.
 */
#include "game/popups/LevelSettingLayer.h"

#include <algorithm>
#include <string>

#include "game/board/EditorBoard.h"
#include "game/board/Layout.h"
#include "game/popups/EditorPanel.h"
#include "game/state/GameManager.h"
#include "game/ui/PopUpDelegate.h"
#include "game/ui/Style.h"
#include "vela/2d/Label.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Sprite.h"
#include "vela/base/Director.h"

namespace {

// Out of 255, so an arrow at its bound stays faintly visible, which keeps the row's shape while
// showing that it cannot be pressed.
constexpr uint8_t kDimmedOpacity = 70;

}  // namespace

LevelSettingLayer* LevelSettingLayer::create(PopUpDelegate* delegate) {
    return createWithDelegate<LevelSettingLayer>(delegate);
}

bool LevelSettingLayer::init(PopUpDelegate* owner) {
    delegate = owner;

    const vela::Size visible = vela::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const float f = boardAspectFactor(visible);
    const Level level = GameManager::getInstance()->getCurLevelData();
    const EditorPanelColors colors = currentEditorPanelColors();
    const vela::Color3B textColor = colors.text;

    // The editor never makes a level outside the bounds, but a hand-written one could be current.
    mapWidth = std::clamp(static_cast<int>(level.size.width), minWidth, maxWidth);
    // A height of 12 opens as 10 and one of 0 as 1. Starting inside the bounds matters because
    // applyArrowRule tests for equality with them.
    mapHeight = std::clamp(static_cast<int>(level.size.height), minHeight, maxHeight);

    const float panelWidth = 236 * f;
    const float panelHeight = 250 * f;
    addEditorPanel(this, colors.panel, panelWidth, panelHeight);

    // Returns the label so that the next item can be placed from its position: the column below is
    // a chain, and moving one entry moves those under it.
    auto addText = [&](const std::string& text, float size, float x, float y, const char* name) {
        vela::Label* label = vela::Label::createWithTTF(text, kFontPath, size);
        label->setName(name);
        label->setColor(textColor);
        label->setAnchorPoint(vela::Vec2(0.5f, 0.5f));
        label->setPosition(x, y);
        addChild(label);
        return label;
    };
    auto makeArrow = [&](const char* frame, void (LevelSettingLayer::*action)(vela::Ref*), float x, float y,
                         const char* name) {
        vela::Sprite* arrow = vela::Sprite::createWithSpriteFrameName(frame);
        arrow->setColor(textColor);
        vela::MenuItemSprite* button =
            vela::MenuItemSprite::create(arrow, nullptr, vela::menuCallback(this, action));
        button->setName(name);
        button->setTouchPadding(8, 8);
        button->setPosition(x, y);
        return button;
    };
    auto makeButton = [&](const char* text, void (LevelSettingLayer::*action)(vela::Ref*), float x, float y) {
        vela::MenuItemLabel* button =
            createEditorTextButton(text, textColor, vela::menuCallback(this, action), x, y);
        button->setName(text);
        return button;
    };

    // Each entry hangs from the one above. With f = 1 the offsets from H / 2 are 85 for this
    // title, 50 for the width, 10 for the second title, -25 for the height and -95 for UPDATE and
    // CANCEL.
    vela::Label* widthTitle = addText("Map Width", 18 * f, W / 2, H / 2 + 85 * f, "mapWidthTitle");
    widthLabel =
        addText(std::to_string(mapWidth), 20 * f, W / 2, widthTitle->getPositionY() - 35 * f, "widthLabel");
    const vela::Vec2 widthAt = widthLabel->getPosition();
    decWidthButton = makeArrow("ButtonArrowLeft.png", &LevelSettingLayer::selectDecWidth, widthAt.x - 35 * f,
                               widthAt.y, "decWidthButton");
    incWidthButton = makeArrow("ButtonArrowRight.png", &LevelSettingLayer::selectIncWidth, widthAt.x + 35 * f,
                               widthAt.y, "incWidthButton");

    vela::Label* heightTitle = addText("Map Height", 18 * f, W / 2, widthAt.y - 40 * f, "mapHeightTitle");
    heightLabel = addText(std::to_string(mapHeight), 20 * f, W / 2, heightTitle->getPositionY() - 35 * f,
                          "heightLabel");
    const vela::Vec2 heightAt = heightLabel->getPosition();
    decHeightButton = makeArrow("ButtonArrowLeft.png", &LevelSettingLayer::selectDecHeight,
                                heightAt.x - 35 * f, heightAt.y, "decHeightButton");
    incHeightButton = makeArrow("ButtonArrowRight.png", &LevelSettingLayer::selectIncHeight,
                                heightAt.x + 35 * f, heightAt.y, "incHeightButton");

    // The panel width is the scaled one; the font size, the 70 and the padding are not scaled.
    const float buttonY = heightAt.y - 70;
    // A quarter of the panel width either side of the centre puts each button in the middle of its
    // half: 59 points out for a width of 236.
    vela::MenuItemLabel* update =
        makeButton("UPDATE", &LevelSettingLayer::selectUpdate, W / 2 - panelWidth / 4, buttonY);
    vela::MenuItemLabel* cancel =
        makeButton("CANCEL", &LevelSettingLayer::selectClose, W / 2 + panelWidth / 4, buttonY);

    menu =
        vela::Menu::create(decWidthButton, incWidthButton, decHeightButton, incHeightButton, update, cancel);
    menu->setName("menu");
    menu->setPosition(0, 0);
    addChild(menu);

    // A level already at a bound, such as one 3 wide, must open with that arrow dimmed before any
    // press.
    reloadArrows();
    return true;
}

void LevelSettingLayer::enableMenu() {
    menu->setEnabled(true);
}

void LevelSettingLayer::disableMenu() {
    menu->setEnabled(false);
}

// Testing with != is enough because the callers keep value within min..max. Both arrows are set
// both ways, so stepping from 3 to 2 restores the right arrow that was dimmed at 3.
void LevelSettingLayer::applyArrowRule(vela::MenuItemSprite* dec, vela::MenuItemSprite* inc, int value,
                                       int min, int max) {
    const bool canDec = value != min;
    const bool canInc = value != max;
    dec->getNormalImage()->setOpacity(canDec ? 255 : kDimmedOpacity);
    dec->setEnabled(canDec);
    inc->getNormalImage()->setOpacity(canInc ? 255 : kDimmedOpacity);
    inc->setEnabled(canInc);
}

void LevelSettingLayer::reloadArrows() {
    applyArrowRule(decWidthButton, incWidthButton, mapWidth, minWidth, maxWidth);
    applyArrowRule(decHeightButton, incHeightButton, mapHeight, minHeight, maxHeight);
}

// Clamps where stepValue refuses. EditorScene::createLike uses it to carry the size shown in an
// old dialog over to a new one.
void LevelSettingLayer::setMapSize(int width, int height) {
    mapWidth = std::clamp(width, minWidth, maxWidth);
    mapHeight = std::clamp(height, minHeight, maxHeight);
    widthLabel->setString(std::to_string(mapWidth));
    heightLabel->setString(std::to_string(mapHeight));
    reloadArrows();
}

// `value` is a reference to mapWidth or mapHeight, so the member itself changes. At width 3 a step
// of +1 would give 4, past the maximum, and returns before anything is touched.
void LevelSettingLayer::stepValue(int& value, int delta, int min, int max, vela::Label* label,
                                  vela::MenuItemSprite* dec, vela::MenuItemSprite* inc) {
    if (value + delta < min || value + delta > max) return;
    value += delta;
    label->setString(std::to_string(value));
    applyArrowRule(dec, inc, value, min, max);
}

void LevelSettingLayer::selectDecWidth(vela::Ref*) {
    stepValue(mapWidth, -1, minWidth, maxWidth, widthLabel, decWidthButton, incWidthButton);
}

void LevelSettingLayer::selectIncWidth(vela::Ref*) {
    stepValue(mapWidth, +1, minWidth, maxWidth, widthLabel, decWidthButton, incWidthButton);
}

void LevelSettingLayer::selectDecHeight(vela::Ref*) {
    stepValue(mapHeight, -1, minHeight, maxHeight, heightLabel, decHeightButton, incHeightButton);
}

void LevelSettingLayer::selectIncHeight(vela::Ref*) {
    stepValue(mapHeight, +1, minHeight, maxHeight, heightLabel, decHeightButton, incHeightButton);
}

// The menu goes off first, so a second press cannot store and report again while the owner is
// replacing the scene.
void LevelSettingLayer::selectUpdate(vela::Ref*) {
    GameManager* manager = GameManager::getInstance();
    manager->playEffect(kButtonSoundPath);
    disableMenu();

    // Must be stored before the delegate is told: EditorScene answers by building a new scene,
    // whose init loads the current level.
    manager->setCurLevelData(freshLevel(manager->getCurLevelData(), mapWidth, mapHeight));

    if (delegate) delegate->onPopUpClicked(this, 0);
}

// The current level is left as it was. The stepped size stays in mapWidth and mapHeight, as
// nothing here puts it back.
void LevelSettingLayer::selectClose(vela::Ref*) {
    GameManager::getInstance()->playEffect(kButtonSoundPath);
    if (delegate) delegate->onPopUpClosed(this);
}
