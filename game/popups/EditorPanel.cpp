/*
 * Builds the shared look of the editor's dialogs: a colour pair taken from a theme, a backing
 * rectangle and text buttons. The dialogs fetch the colours once while they are built, so a later
 * theme change does not recolour an existing one.
 */
#include "game/popups/EditorPanel.h"

#include "game/state/GameManager.h"
#include "game/ui/Style.h"
#include "vela/2d/Label.h"
#include "vela/2d/Layer.h"
#include "vela/base/Director.h"

EditorPanelColors editorColors(const vela::Color3B* theme) {
    return EditorPanelColors{theme[kThemeBackground],
                             getReadableColor(theme[kThemeInterface1], theme[kThemeBackground])};
}

EditorPanelColors currentEditorPanelColors() {
    return editorColors(getThemeColors(GameManager::getInstance()->getCurLevelData().themeIndex));
}

void addEditorPanel(vela::Node* popUp, const vela::Color3B& color, float width, float height) {
    const vela::Size visible = vela::Director::getInstance()->getVisibleSize();
    auto* panel = vela::LayerColor::create(vela::Color4B(color, 255), width, height);
    panel->setName("panel");
    // The position is the panel's lower-left corner, hence half of each side is taken off the
    // screen's centre.
    panel->setPosition(visible.width / 2 - width / 2, visible.height / 2 - height / 2);
    // The negative order keeps the panel behind children added at the default order, whatever the
    // sequence of the calls.
    popUp->addChild(panel, -1);
}

vela::MenuItemLabel* createEditorTextButton(const std::string& text, const vela::Color3B& color,
                                            const vela::MenuCallback& callback, float x, float y) {
    vela::Label* label = vela::Label::createWithTTF(text, kFontPath, 16);
    label->setColor(color);
    label->setAnchorPoint(vela::Vec2(0.5f, 0.5f));
    vela::MenuItemLabel* button = vela::MenuItemLabel::create(label, callback);
    button->setTouchPadding(10, 10);
    button->setPosition(x, y);
    return button;
}
