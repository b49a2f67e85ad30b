// The play scene's HUD: MENU and HINTS top left, the level label and UNDO bottom right, the
// Hint Mode title and SKIP waiting off-screen, the tutorial text, the overlays and the settings
// pop-up with the scene's side of the pop-up protocol.
#include <cstdio>

#include "game/popups/SettingsLayer.h"
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "game/ui/Style.h"
#include "vela/2d/Label.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Sprite.h"
#include "vela/action/Actions.h"
#include "vela/base/Director.h"
#include "vela/event/EventDispatcher.h"
#include "vela/event/EventListener.h"

using namespace vela;

namespace {

// Hangs a plate from a side edge. The anchor is the middle of the plate's outer end, so x is where
// that end lies whatever the scale. One picture serves both sides: flipped on both axes it becomes
// the left-hand plate.
Sprite* makeBase(const char* name, Layer* layer, bool left, float x, float y, float s,
                 const Color3B& colour) {
    Sprite* base = Sprite::createWithSpriteFrameName("ButtonBase.png");
    base->setName(name);
    if (left) {
        base->setFlippedX(true);
        base->setFlippedY(true);
        base->setAnchorPoint(Vec2(0.0f, 0.5f));
    } else {
        base->setAnchorPoint(Vec2(1.0f, 0.5f));
    }
    base->setPosition(x, y);
    base->setScale(s);
    base->setColor(colour);
    layer->addChild(base);
    return base;
}

// With no wrap size given, the text stays on one line unless it holds breaks of its own. The fit's
// textSize builds its labels with the same settings; changed here alone, the measured tutorial
// texts would no longer match the shown ones.
Label* makeText(const char* name, const std::string& text, float size, const Color3B& colour) {
    Label* label = Label::createWithTTF(text, kFontPath, size, Size(0, 0), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    label->setName(name);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setColor(colour);
    return label;
}

// The margins are given in design points and grow with s like the font, so the touch area keeps
// its proportion to the plate. The position is the label's centre, in the menu's coordinates.
MenuItemLabel* makeButton(const char* name, const char* text, float s, const Color3B& colour, float x,
                          float y, float marginW, float marginH, MenuCallback action, Menu* menu) {
    Label* label = makeText((std::string(name) + "Label").c_str(), text, 18 * s, colour);
    MenuItemLabel* item = MenuItemLabel::create(label, std::move(action));
    item->setName(name);
    // An opacity set on the item reaches the label inside it.
    item->setCascadeOpacityEnabled(true);
    item->setPosition(x, y);
    item->setTouchMargin(marginW * s, marginH * s);
    menu->addChild(item);
    return item;
}

}  // namespace

// Takes the size as an argument and touches no scene, so getLeastFittingHeight can try heights no
// screen has. With s = 1, t = 0 and a 320 x 568 screen: MENU at 516, HINTS at 476, the tutorial
// text at 456, the level plate at 52, UNDO at 92.
GameScene::HudRows GameScene::getHudRows(Size visible) {
    const float s = ::getScreenScale(visible);
    const float t = ::getTallInset(visible);
    HudRows rows{};
    rows.scale = s;
    rows.inset = t;
    rows.menuY = visible.height - 52 * s - t;
    rows.hintsY = rows.menuY - 40 * s;
    rows.levelY = 52 * s + t;
    rows.undoY = rows.levelY + 40 * s;
    // The plates' outer ends lie 15 scaled points beyond the screen's edges.
    rows.leftX = -15 * s;
    rows.rightX = visible.width + 15 * s;
    rows.tutorialY = rows.hintsY - 20 * s;
    return rows;
}

// Must run before setupCues, which takes the tutorial label's place and screenScale, and before
// setupKeys, whose ring has to be added after the pop-up. The theme's colours, the play kind and
// the endless number must be set by then.
void GameScene::setupUI() {
    GameManager* gm = GameManager::getInstance();
    const Size visible = Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const float s = ::getScreenScale(visible);
    const float t = ::getTallInset(visible);
    screenScale = s;
    tallInset = t;

    // Its enabled flag also rules the keys: getKeyFocusContext offers the board's blocks only
    // while this listener is on.
    touchListener = EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    // A touch lost to a disabled listener must not leave a selection behind.
    touchListener->onTouchCancelled = [this](Touch*, Event*) { selectedTileIndex = -1; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);

    leftHudLayer = Layer::create();
    leftHudLayer->setName("leftHudLayer");
    addChild(leftHudLayer);
    rightHudLayer = Layer::create();
    rightHudLayer->setName("rightHudLayer");
    addChild(rightHudLayer);

    const HudRows rows = getHudRows(visible);
    const Color3B dim1 = themeColors[kThemeInterface1].scaled(0.9f);
    Sprite* levelBase = makeBase("levelBase", rightHudLayer, false, rows.rightX, rows.levelY, s, dim1);
    menuBase = makeBase("menuBase", leftHudLayer, true, rows.leftX, rows.menuY, s, themeColors[kThemeInterface2]);
    hintsBase =
        makeBase("hintsBase", leftHudLayer, true, rows.leftX, rows.hintsY, s, themeColors[kThemeInterface2]);
    hintTitleBase = makeBase("hintTitleBase", leftHudLayer, true, rows.leftX, rows.menuY, s, dim1);
    // Waits half a screen left of MENU's place. showHint slides MENU out and this in by the same
    // half: at W = 320 and s = 1 it goes from -175 to -15. Change the offset and the slides
    // together.
    hintTitleBase->setPositionX(hintTitleBase->getPositionX() - W / 2);
    undoBase =
        makeBase("undoBase", rightHudLayer, false, rows.rightX, rows.undoY, s, themeColors[kThemeInterface2]);
    skipBase =
        makeBase("skipBase", rightHudLayer, false, rows.rightX, rows.undoY, s, themeColors[kThemeInterface2]);
    // Shares UNDO's row and waits half a screen to the right, to take its place during the replay.
    skipBase->setPositionX(skipBase->getPositionX() + W / 2);

    leftMenu = Menu::create();
    leftMenu->setName("leftMenu");
    // At the origin, so items and plates are placed in the same coordinates.
    leftMenu->setPosition(0, 0);
    leftHudLayer->addChild(leftMenu);
    rightMenu = Menu::create();
    rightMenu->setName("rightMenu");
    rightMenu->setPosition(0, 0);
    rightHudLayer->addChild(rightMenu);

    // Two ints of 11 characters at most, the dash and the end mark take 26, so the text is never
    // cut. Endless boards are numbered as one more set after the last; otherwise the level index
    // wraps by ten, so index 13 reads as 4.
    char levelText[32];
    if (playKind == PlayKind::Endless)
        std::snprintf(levelText, sizeof levelText, "%d - %d", kSetCount + 1, endlessNumber);
    else if (playKind == PlayKind::Shared)
        std::snprintf(levelText, sizeof levelText, "SHARED");
    else
        std::snprintf(levelText, sizeof levelText, "%d - %d", gm->getCurSetIdx() + 1, gm->getCurLvlIdx() % 10 + 1);
    Label* levelLabel = makeText("levelLabel", levelText, 20 * s, themeColors[kThemeInterface2]);
    levelLabel->setPosition(W - 37 * s, levelBase->getPositionY());
    rightHudLayer->addChild(levelLabel);

    hintTitleLabel = makeText("hintTitleLabel", "HINTS", 20 * s, themeColors[kThemeInterface2]);
    hintTitleLabel->setPosition(38 * s - W / 2, hintTitleBase->getPositionY());
    leftHudLayer->addChild(hintTitleLabel);

    hintsItem =
        makeButton("hintsItem", "HINTS", s, themeColors[kThemeInterface1], 38 * s, hintsBase->getPositionY(),
                   86, 12, menuCallback(this, &GameScene::selectHint), leftMenu);
    menuItem =
        makeButton("menuItem", "MENU", s, themeColors[kThemeInterface1], 38 * s, menuBase->getPositionY(), 86,
                   12, menuCallback(this, &GameScene::selectSetting), leftMenu);
    undoItem =
        makeButton("undoItem", "UNDO", s, themeColors[kThemeInterface1], W - 37 * s, undoBase->getPositionY(),
                   86, 20, menuCallback(this, &GameScene::selectUndo), rightMenu);
    skipItem =
        makeButton("skipItem", "SKIP", s, themeColors[kThemeInterface1], W - 37 * s + W / 2,
                   skipBase->getPositionY(), 86, 12, menuCallback(this, &GameScene::selectReturn), rightMenu);

    // Each side starts half a screen out, on top of the offsets above; the places given to the
    // plates and buttons hold once its layer stands at x = 0.
    leftHudLayer->setPositionX(-W / 2);
    rightHudLayer->setPositionX(W / 2);

    tutorialLabel = makeText("tutorialLabel", "", 18 * s, themeColors[kThemeInterface2]);
    tutorialLabel->setPosition(W / 2, rows.tutorialY);
    tutorialLabel->setVisible(false);
    addChild(tutorialLabel);

    popUps.setUp(this, PopUpStage::kSlideUp, [this](bool on) { on ? enableTouch() : disableTouch(); });
    // Both hidden and transparent: showHint shows it before fading it in, and hides it after
    // fading it out. In the background's colour, it conceals the board while the moves are reset.
    coverLayer = LayerColor::create(Color4B(themeColors[kThemeBackground], 255), W, H);
    coverLayer->setName("coverLayer");
    coverLayer->setOpacity(0);
    coverLayer->setVisible(false);
    addChild(coverLayer, kOverlayZOrder);

    settingsLayer = SettingsLayer::create(this);
    popUps.add(settingsLayer, "settingsLayer");
}

// Also reached from the keys through MENU's press. The reload comes first, so the pop-up opens
// with the current settings, and the callback lets the key ring pass to its buttons.
void GameScene::selectSetting(Ref* /*sender*/) {
    if (board.finished || settingsLayer->isVisible()) return;
    GameManager::getInstance()->playEffect(kButtonSoundPath);
    settingsLayer->reload();
    popUps.show(settingsLayer, [this] { refreshKeyFocus(); });
}

void GameScene::onPopUpUpdated(Ref* /*sender*/, int /*value*/) {}

void GameScene::onEvent(Ref* /*sender*/, int /*value*/) {}

void GameScene::onPopUpClosed(Ref* sender) {
    popUps.hide(sender);
}

// The scene carries out what the pop-up's buttons ask for. Any index without a case of its own
// flips the sound, so a new option needs a case here.
void GameScene::onPopUpClicked(Ref* sender, int index) {
    if (sender != settingsLayer) return;
    GameManager* gm = GameManager::getInstance();
    switch (index) {
        case SettingsLayer::kOptionQuit:
            selectQuit(sender);
            break;
        case SettingsLayer::kOptionRestart:
            selectRestart(sender);
            break;
        case SettingsLayer::kOptionMusic:
            gm->setIsMusicOn(!gm->getIsMusicOn());
            break;
        case SettingsLayer::kOptionShapes:
            gm->setIsShapesOn(!gm->getIsShapesOn());
            // Brings the board in line with the new setting at once, behind the open pop-up.
            reloadShapes();
            break;
        default:
            gm->setIsSoundOn(!gm->getIsSoundOn());
            break;
    }
    // Runs after QUIT and RESTART too, so neither may destroy the pop-up on the spot.
    settingsLayer->reload();
}
