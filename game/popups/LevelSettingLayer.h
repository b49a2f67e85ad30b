// The editor's "NEW" dialog: steps the board width (1..3) and height (1..10) with arrows and,
// on "UPDATE", stores a fresh level of that size (every position an empty cell, every lane in
// colour 0, no solution) as GameManager's current level and reports onPopUpClicked(this, 0).
// "CANCEL" reports onPopUpClosed. The owner shows and hides the layer.
#pragma once

#include "game/ui/PopUpLayer.h"

namespace vela {
class Label;
class Menu;
class MenuItemSprite;
class Ref;
}  // namespace vela

class LevelSettingLayer : public PopUpLayer {
  public:
    static LevelSettingLayer* create(PopUpDelegate* delegate);

    const char* getKind() const override { return "LevelSettingLayer"; }
    void enableMenu() override;
    void disableMenu() override;
    using PopUpLayer::init;
    virtual bool init(PopUpDelegate* delegate);

    void selectDecWidth(vela::Ref* sender);
    void selectIncWidth(vela::Ref* sender);
    void selectDecHeight(vela::Ref* sender);
    void selectIncHeight(vela::Ref* sender);
    void selectUpdate(vela::Ref* sender);
    void selectClose(vela::Ref* sender);

    // Shows this size (clamped to the bounds), as if stepped to.
    void setMapSize(int width, int height);
    int getMapWidth() const { return mapWidth; }
    int getMapHeight() const { return mapHeight; }
    vela::Label* getWidthLabel() const { return widthLabel; }
    vela::Label* getHeightLabel() const { return heightLabel; }
    vela::MenuItemSprite* getDecWidthButton() const { return decWidthButton; }
    vela::MenuItemSprite* getIncWidthButton() const { return incWidthButton; }
    vela::MenuItemSprite* getDecHeightButton() const { return decHeightButton; }
    vela::MenuItemSprite* getIncHeightButton() const { return incHeightButton; }
    vela::Menu* getMenu() const { return menu; }

  protected:
    friend class PopUpLayer;
    LevelSettingLayer() = default;

  private:
    // Dims and disables an arrow at its bound, restores it elsewhere.
    static void applyArrowRule(vela::MenuItemSprite* dec, vela::MenuItemSprite* inc, int value, int min,
                               int max);
    void reloadArrows();
    // One arrow press: `value` by `delta` within min..max (a press past a bound does nothing),
    // shown in `label`, then the arrow rule for its two arrows.
    void stepValue(int& value, int delta, int min, int max, vela::Label* label, vela::MenuItemSprite* dec,
                   vela::MenuItemSprite* inc);

    int mapWidth = 0;  // the size shown, from the current level when the layer is built
    int mapHeight = 0;
    // Bounds that keep a board inside the record's 10 x 10 grid and within the widths the
    // editor's layout has a sprite scale for.
    int minWidth = 1;
    int maxWidth = 3;
    int minHeight = 1;
    int maxHeight = 10;
    vela::Label* widthLabel = nullptr;
    vela::Label* heightLabel = nullptr;
    vela::MenuItemSprite* decWidthButton = nullptr;
    vela::MenuItemSprite* incWidthButton = nullptr;
    vela::MenuItemSprite* decHeightButton = nullptr;
    vela::MenuItemSprite* incHeightButton = nullptr;
    vela::Menu* menu = nullptr;
};
