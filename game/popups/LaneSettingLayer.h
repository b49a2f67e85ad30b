// The editor's "LANE" dialog: the first six lanes of the board, each colour shown as 1..3 and
// stepped with "<<" and ">>". Every step reports onEvent(this, row * 10 + colour) at once;
// "CLOSE" reports onPopUpClosed. The owner loads it with `reload` before every showing.
#pragma once

#include <vector>

#include "game/board/Level.h"
#include "game/ui/PopUpLayer.h"

namespace vela {
class Label;
class Menu;
class MenuItemLabel;
class Ref;
}  // namespace vela

class LaneSettingLayer : public PopUpLayer {
  public:
    static constexpr int kRows = 6;  // lanes past the sixth keep their colour

    // The value of the onEvent a colour step reports, and its two halves: a colour is one digit.
    static int laneColorEvent(int row, int color) { return row * 10 + color; }
    static int laneOfEvent(int value) { return value / 10; }
    static int colorOfEvent(int value) { return value % 10; }

    static LaneSettingLayer* create(PopUpDelegate* delegate);
    ~LaneSettingLayer() override;

    const char* getKind() const override { return "LaneSettingLayer"; }
    void enableMenu() override;
    void disableMenu() override;
    using PopUpLayer::init;
    virtual bool init(PopUpDelegate* delegate);

    // Shows the lanes of `level`; rows without a lane show "-" and no arrows.
    void reload(Level level);

    // The sender's tag is the row.
    void selectPrevColor(vela::Ref* sender);
    void selectNextColor(vela::Ref* sender);
    void selectClose(vela::Ref* sender);

    int getLaneColorValue(int row) const { return laneColorValues[row]; }
    vela::Label* getLaneTitleLabel(int row) const { return laneTitleLabels[row]; }
    vela::Label* getLaneValueLabel(int row) const { return laneValueLabels[row]; }
    vela::MenuItemLabel* getPrevColorButton(int row) const { return prevColorButtons[row]; }
    vela::MenuItemLabel* getNextColorButton(int row) const { return nextColorButtons[row]; }
    vela::Menu* getMenu() const { return menu; }

  protected:
    friend class PopUpLayer;
    LaneSettingLayer() = default;

  private:
    void step(vela::Ref* sender, int delta);
    void showArrows(int row);

    std::vector<vela::Label*> laneTitleLabels;  // retained
    std::vector<vela::Label*> laneValueLabels;
    std::vector<vela::MenuItemLabel*> prevColorButtons;
    std::vector<vela::MenuItemLabel*> nextColorButtons;
    int laneColorValues[kRows] = {};  // colour index 0..2 of each row's lane, shown as 1..3
    vela::Menu* menu = nullptr;
};
