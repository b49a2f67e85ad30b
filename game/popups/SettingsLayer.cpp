/*
 * Lays out the settings band once in init, from the visible size and the current level's theme,
 * and afterwards only changes the three value labels and the menu's enabled state. A press goes
 * from a menu item to its select method, which plays the sound and passes an option number, or a
 * close, to the delegate. The switches themselves live in GameManager: the owner flips them and
 * calls reload to bring the labels up to date. Leaving choices turn the menu off before reporting,
 * so the owner must call enableMenu before the layer can be used again.
 */
#include "game/popups/SettingsLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/board/ThemeColors.h"
#include "game/state/GameManager.h"
#include "game/ui/PopUpDelegate.h"
#include "game/ui/Style.h"
#include "vela/2d/Label.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Sprite.h"
#include "vela/base/Director.h"

namespace {

// Each component times f, truncated; no shipped theme goes past 255, but a new one must not wrap.
vela::Color3B times(const vela::Color3B& c, double f) {
    // The cap is applied to the int, before the narrowing cast. A component of 230 times 1.2 comes
    // to about 276 and is held at 255; cast directly it would wrap to about 20, nearly black.
    auto part = [f](uint8_t v) { return static_cast<uint8_t>(std::min(255, static_cast<int>(v * f))); };
    return vela::Color3B(part(c.r), part(c.g), part(c.b));
}

// The anchor is made to count for positioning, so x and y name the middle of the rectangle instead
// of its lower left corner.
vela::LayerColor* solidCentred(const vela::Color3B& color, float width, float height, float x, float y) {
    auto* layer = vela::LayerColor::create(vela::Color4B(color, 255), width, height);
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(vela::Vec2(0.5f, 0.5f));
    layer->setPosition(x, y);
    return layer;
}

vela::Sprite* base(const char* frame, const vela::Color3B& color, float s, float x, float y) {
    auto* sprite = vela::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(x, y);
    sprite->setScale(s);
    sprite->setColor(color);
    return sprite;
}

vela::Label* text(const std::string& string, const vela::Color3B& color, float s) {
    auto* label = vela::Label::createWithTTF(string, kFontPath, 18.0f * s);
    label->setColor(color);
    return label;
}

// The switch rows, top to bottom: their node names' stem and their titles.
struct SwitchRow {
    // Suffixes are added to the stem to name a row's nodes: "music" gives "musicItem",
    // "musicValueLabel" and so on.
    const char* stem;
    const char* title;
};
// The order is fixed by more than looks: a row's index becomes its item's tag and is then sent as
// the option, so it has to match kOptionMusic = 0, kOptionSound = 1 and kOptionShapes = 2. The
// choice of value label in init follows the same order.
constexpr SwitchRow kRows[] = {{"music", "MUSIC"}, {"sound", "SOUND"}, {"shapes", "SHAPES"}};
constexpr int kRowCount = 3;

// The rows' spacing (also their height) and the first row's height, whole points. Three rows
// share the band between the title strip (from h/2 + 95s) and the QUIT and RESTART buttons (up
// to h/2 - 45s), centred on h/2 + 25s.
void rowPlacement(float s, float h, int& d, int& y0) {
    // With s = 1 and h = 568, d is 40 and y0 is 349, so the rows centre on 349, 309 and 269 and
    // fill 369 down to 249. Whole values let neighbouring backgrounds meet exactly, since d is
    // both their spacing and their height.
    d = static_cast<int>(std::lround(40.0 * s));
    y0 = static_cast<int>(h / 2.0 + 65.0 * s);
}

}  // namespace

SettingsLayer* SettingsLayer::create(PopUpDelegate* delegate) {
    return createWithDelegate<SettingsLayer>(delegate);
}

bool SettingsLayer::init(PopUpDelegate* delegate) {
    this->delegate = delegate;

    const vela::Size visible = vela::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    const float s = getScreenScale(visible);
    // The colours are read once, here; reload does not repaint, so another theme needs a new
    // layer.
    const vela::Color3B* theme = getThemeColors(getDrawingThemeIndex(GameManager::getInstance()->getCurLevelData()));

    // The z orders stack the band whatever the order of adding: panel at -1, the two strips at 0,
    // contentLayer with texts and buttons at 1.
    panelLayer = solidCentred(times(theme[kThemeBackground], 0.9), w, 250.0f * s, w / 2.0f, h / 2.0f);
    panelLayer->setName("panelLayer");
    addChild(panelLayer, -1);

    contentLayer = vela::Layer::create();
    contentLayer->setName("contentLayer");
    addChild(contentLayer, 1);

    // The strips end flush with the panel: 110s plus half of 30s is 125s, half the panel's 250s.
    auto* topStrip =
        solidCentred(times(theme[kThemeInterface1], 0.85), w, 30.0f * s, w / 2.0f, h / 2.0f + 110.0f * s);
    topStrip->setName("topStrip");
    addChild(topStrip, 0);

    // Pushed 15s past the left edge of the screen and flipped both ways, so it mirrors the CLOSE
    // base, which hangs 15s past the right edge.
    auto* titleBase =
        base("ButtonBase.png", theme[kThemeInterface1], s, -15.0f * s, topStrip->getPositionY());
    titleBase->setFlippedX(true);
    titleBase->setFlippedY(true);
    titleBase->setAnchorPoint(vela::Vec2(0.0f, 0.5f));
    titleBase->setName("titleBase");
    contentLayer->addChild(titleBase);

    auto* title = text("SETTINGS", theme[kThemeInterface2], s);
    title->setPosition(38.0f * s, titleBase->getPositionY());
    title->setName("titleLabel");
    contentLayer->addChild(title);

    auto* bottomStrip =
        solidCentred(times(theme[kThemeInterface2], 1.2), w, 30.0f * s, w / 2.0f, h / 2.0f - 110.0f * s);
    bottomStrip->setName("bottomStrip");
    addChild(bottomStrip, 0);

    auto* closeBase =
        base("ButtonBase.png", theme[kThemeInterface2], s, w + 15.0f * s, bottomStrip->getPositionY());
    closeBase->setAnchorPoint(vela::Vec2(1.0f, 0.5f));
    closeBase->setName("closeBase");
    contentLayer->addChild(closeBase);

    // 48s above the bottom strip's centre, which comes to h/2 - 62s, below the last switch row.
    const float buttonRowY = closeBase->getPositionY() + 48.0f * s;
    auto* quitBase = base("ButtonBaseFull.png", theme[kThemeInterface2], s, w / 2.0f - 70.0f * s, buttonRowY);
    quitBase->setName("quitBase");
    contentLayer->addChild(quitBase);
    auto* restartBase =
        base("ButtonBaseFull.png", theme[kThemeInterface2], s, w / 2.0f + 70.0f * s, buttonRowY);
    restartBase->setName("restartBase");
    contentLayer->addChild(restartBase);

    optionMenu = vela::Menu::create();
    optionMenu->setPosition(0.0f, 0.0f);
    optionMenu->setName("optionMenu");

    int d = 0;
    int y0 = 0;
    rowPlacement(s, h, d, y0);
    for (int i = 0; i < kRowCount; ++i) {
        const float y = static_cast<float>(y0 - i * d);
        const std::string row = kRows[i].stem;

        // The factor falls from 0.65 to 0.50 to 0.35, so each row is darker than the one above and
        // the rows read as separate without lines.
        auto* background = solidCentred(times(theme[kThemeInterface2], 0.65 - 0.15 * i), 240.0f * s,
                                         static_cast<float>(d), w / 2.0f, y);
        background->setName(row + "RowLayer");
        contentLayer->addChild(background);

        auto* name = text(kRows[i].title, theme[kThemeInterface1], s);
        name->setAnchorPoint(vela::Vec2(0.0f, 0.5f));
        name->setHorizontalAlignment(vela::TextHAlignment::LEFT);
        name->setPosition(w / 2.0f - 105.0f * s, y);
        name->setName(row + "NameLabel");
        contentLayer->addChild(name);

        auto* valueBase = base("ButtonBaseShort.png", theme[kThemeInterface2], s, w / 2.0f + 75.0f * s, y);
        valueBase->setName(row + "ValueBase");
        contentLayer->addChild(valueBase);

        // Until the first reload() the rows read "ON" and "OFF", whatever the switches say.
        auto* value = vela::Label::createWithTTF(i == 1 ? "OFF" : "ON", kFontPath, 18.0f * s,
                                                 vela::Size(60.0f * s, 0.0f), vela::TextHAlignment::CENTER);
        value->setColor(theme[kThemeInterface1]);
        value->setName(row + "ValueLabel");
        auto* item =
            vela::MenuItemLabel::create(value, vela::menuCallback(this, &SettingsLayer::selectToggleOption));
        item->setPosition(w / 2.0f + 75.0f * s, y);
        item->setTouchMargin(86.0f * s, 12.0f * s);
        // selectToggleOption reads this tag back as the option index.
        item->setTag(i);
        item->setName(row + "Item");
        optionMenu->addChild(item);
        (i == 0 ? musicValueLabel : i == 1 ? soundValueLabel : shapesValueLabel) = value;
    }

    // An item is just the text with a widened touch area; the base drawn behind it is a separate
    // sprite, so the two share a position to look like one button.
    auto addButton = [&](const char* string, void (SettingsLayer::*action)(vela::Ref*), vela::Vec2 at,
                         float marginW, const char* name) {
        auto* item = vela::MenuItemLabel::create(text(string, theme[kThemeInterface1], s),
                                                 vela::menuCallback(this, action));
        item->setPosition(at);
        item->setTouchMargin(marginW * s, 12.0f * s);
        item->setName(name);
        optionMenu->addChild(item);
    };
    addButton("QUIT", &SettingsLayer::selectQuit, quitBase->getPosition(), 80.0f, "quitItem");
    addButton("RESTART", &SettingsLayer::selectRestart, restartBase->getPosition(), 80.0f, "restartItem");
    addButton("CLOSE", &SettingsLayer::selectClose, vela::Vec2(w - 37.0f * s, closeBase->getPositionY()),
              86.0f, "closeItem");

    contentLayer->addChild(optionMenu);
    // Keeps presses out until the owner calls enableMenu.
    disableMenu();
    return true;
}

// Reads the switches and changes none. A toggle shows up only when the owner calls this after
// handling the option.
void SettingsLayer::reload() {
    GameManager* gm = GameManager::getInstance();
    musicValueLabel->setString(gm->getIsMusicOn() ? "ON" : "OFF");
    soundValueLabel->setString(gm->getIsSoundOn() ? "ON" : "OFF");
    shapesValueLabel->setString(gm->getIsShapesOn() ? "ON" : "OFF");
}

void SettingsLayer::enableMenu() {
    optionMenu->setEnabled(true);
}

void SettingsLayer::disableMenu() {
    optionMenu->setEnabled(false);
}

// The menu stays on so that several switches can be flipped in one visit. The sender is cast
// unchecked, so a direct caller must pass a node tagged 0 to 2, not null.
void SettingsLayer::selectToggleOption(vela::Ref* sender) {
    GameManager::getInstance()->playEffect(kButtonSoundPath);
    const int option = static_cast<vela::Node*>(sender)->getTag();
    if (delegate) delegate->onPopUpClicked(this, option);
}

// Turning the menu off before reporting stops a second press from sending another choice while the
// owner acts on this one; RESTART and CLOSE follow the same order.
void SettingsLayer::selectQuit(vela::Ref* sender) {
    (void)sender;
    GameManager::getInstance()->playEffect(kButtonSoundPath);
    disableMenu();
    if (delegate) delegate->onPopUpClicked(this, kOptionQuit);
}

void SettingsLayer::selectRestart(vela::Ref* sender) {
    (void)sender;
    GameManager::getInstance()->playEffect(kButtonSoundPath);
    disableMenu();
    if (delegate) delegate->onPopUpClicked(this, kOptionRestart);
}

void SettingsLayer::selectClose(vela::Ref* sender) {
    (void)sender;
    GameManager::getInstance()->playEffect(kButtonSoundPath);
    disableMenu();
    if (delegate) delegate->onPopUpClosed(this);
}
