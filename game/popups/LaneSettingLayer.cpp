/*
 * Builds six rows of title, value and two arrows, and keeps one colour index per row in
 * laneColorValues as the state behind them. The owner calls reload to copy a level's lane colours
 * in; until then the rows read "1". An arrow press runs through selectPrevColor or selectNextColor
 * into step, which changes the index, refreshes the row and tells the delegate at once. Nothing is
 * held back for CLOSE, so closing has no colours to save. The row nodes are retained in init and
 * released in the destructor.
 */
#include "game/popups/LaneSettingLayer.h"

#include <cmath>
#include <string>

#include "game/board/Layout.h"
#include "game/popups/EditorPanel.h"
#include "game/ui/NodeNames.h"
#include "game/ui/PopUpDelegate.h"
#include "game/ui/Style.h"
#include "vela/2d/Label.h"
#include "vela/2d/Menu.h"
#include "vela/base/Director.h"

namespace {

constexpr float kFontSize = 16;

}  // namespace

LaneSettingLayer* LaneSettingLayer::create(PopUpDelegate* delegate) {
    return createWithDelegate<LaneSettingLayer>(delegate);
}

// Gives back the one reference per node that init took; the vectors hold raw pointers and would
// not do it themselves.
LaneSettingLayer::~LaneSettingLayer() {
    for (vela::Label* label : laneTitleLabels) label->release();
    for (vela::Label* label : laneValueLabels) label->release();
    for (vela::MenuItemLabel* button : prevColorButtons) button->release();
    for (vela::MenuItemLabel* button : nextColorButtons) button->release();
}

bool LaneSettingLayer::init(PopUpDelegate* owner) {
    delegate = owner;

    const vela::Size visible = vela::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const float f = boardAspectFactor(visible);
    const EditorPanelColors colors = currentEditorPanelColors();
    const vela::Color3B textColor = colors.text;
    addEditorPanel(this, colors.panel, 236 * f, 440 * f);

    auto makeLabel = [&](const std::string& text) {
        vela::Label* label = vela::Label::createWithTTF(text, kFontPath, kFontSize);
        label->setColor(textColor);
        label->setAnchorPoint(vela::Vec2(0.5f, 0.5f));
        return label;
    };
    auto makeButton = [&](const char* text, void (LaneSettingLayer::*action)(vela::Ref*), float x, float y) {
        return createEditorTextButton(text, textColor, vela::menuCallback(this, action), x, y);
    };

    // The vertical offsets follow the panel's height: at fixed offsets the last row and CLOSE
    // would fall below a shortened panel, and CLOSE off a 4:3 screen.
    const int x0 = static_cast<int>(W / 2);
    // Truncated to a whole number, and the steps below are rounded, so the rows land on whole
    // coordinates. With H = 568 and f = 1, y0 is 284 + 182 = 466: the sixth title sits at 466 -
    // 300 = 166, its value at 141 and CLOSE at 96.
    const int y0 = static_cast<int>(H / 2 + 182 * f);
    const float rowStep = std::round(60 * f);
    const float valueOffset = std::round(25 * f);
    const float closeOffset = std::round(370 * f);
    std::vector<vela::MenuItem*> items;
    for (int i = 0; i < kRows; ++i) {
        const float x = static_cast<float>(x0);
        const float y = static_cast<float>(y0) - rowStep * static_cast<float>(i);
        laneColorValues[i] = 0;

        vela::Label* title = makeLabel("Lane-" + std::to_string(i + 1));
        title->setName(indexedName("laneTitleLabels", i));
        title->setPosition(x, y);
        addChild(title);

        vela::Label* value = makeLabel("1");
        value->setName(indexedName("laneValueLabels", i));
        value->setPosition(x, y - valueOffset);
        addChild(value);

        vela::MenuItemLabel* prev =
            makeButton("<<", &LaneSettingLayer::selectPrevColor, x - 30, y - valueOffset);
        prev->setName(indexedName("prevColorButtons", i));
        // The tag is how step learns which row was pressed, since one callback serves the same
        // arrow of all six rows.
        prev->setTag(i);
        vela::MenuItemLabel* next =
            makeButton(">>", &LaneSettingLayer::selectNextColor, x + 30, y - valueOffset);
        next->setName(indexedName("nextColorButtons", i));
        next->setTag(i);
        items.push_back(prev);
        items.push_back(next);

        // One extra reference each keeps the pointers in the vectors valid even if a node is taken
        // out of the tree.
        for (vela::Ref* kept : {static_cast<vela::Ref*>(title), static_cast<vela::Ref*>(value),
                                static_cast<vela::Ref*>(prev), static_cast<vela::Ref*>(next)})
            kept->retain();
        laneTitleLabels.push_back(title);
        laneValueLabels.push_back(value);
        prevColorButtons.push_back(prev);
        nextColorButtons.push_back(next);
    }
    vela::MenuItemLabel* close =
        makeButton("CLOSE", &LaneSettingLayer::selectClose, W / 2, static_cast<float>(y0) - closeOffset);
    close->setName("CLOSE");
    items.push_back(close);

    menu = vela::Menu::createWithArray(items);
    menu->setName("menu");
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}

void LaneSettingLayer::enableMenu() {
    menu->setEnabled(true);
}

void LaneSettingLayer::disableMenu() {
    menu->setEnabled(false);
}

// Rows at or past laneCount keep their old laneColorValues entry and merely stop showing it. With
// laneCount 4, rows 4 and 5 read "-"; with laneCount 8, lanes 6 and 7 are not read at all.
void LaneSettingLayer::reload(Level level) {
    for (int i = 0; i < kRows; ++i) {
        if (i < level.laneCount) {
            laneColorValues[i] = level.laneColorIndexes[i];
            laneValueLabels[i]->setString(std::to_string(laneColorValues[i] + 1));
            showArrows(i);
        } else {
            laneValueLabels[i]->setString("-");
            prevColorButtons[i]->setVisible(false);
            nextColorButtons[i]->setVisible(false);
        }
    }
}

// "<<" down to the first colour, ">>" up to the third, whatever the record's theme: a record
// leaves the editor in theme 0, and the table's three-colour levels need the third colour.
void LaneSettingLayer::showArrows(int row) {
    prevColorButtons[row]->setVisible(laneColorValues[row] > 0);
    nextColorButtons[row]->setVisible(laneColorValues[row] < kMaxBlockColor);
}

// Does not clamp the new value: the range rests on showArrows having hidden the arrow that would
// leave it. From index 1, ">>" stores 2, hides itself and makes the label read "3".
void LaneSettingLayer::step(vela::Ref* sender, int delta) {
    auto* button = dynamic_cast<vela::Node*>(sender);
    if (!button) return;
    const int row = button->getTag();
    if (row < 0 || row >= kRows) return;
    const int value = laneColorValues[row] + delta;
    laneColorValues[row] = value;
    showArrows(row);
    laneValueLabels[row]->setString(std::to_string(value + 1));
    // Row 4 at colour index 2 is sent as 42, which the receiver splits back into 42 / 10 = 4 and
    // 42 % 10 = 2.
    if (delegate) delegate->onEvent(this, laneColorEvent(row, value));
}

void LaneSettingLayer::selectPrevColor(vela::Ref* sender) {
    step(sender, -1);
}

void LaneSettingLayer::selectNextColor(vela::Ref* sender) {
    step(sender, +1);
}

void LaneSettingLayer::selectClose(vela::Ref*) {
    if (delegate) delegate->onPopUpClosed(this);
}
