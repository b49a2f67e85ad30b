// The settings pop-up of the play scene: a band across the middle of the screen titled
// "SETTINGS", the MUSIC, SOUND and SHAPES rows with their "ON" / "OFF" buttons, QUIT, RESTART
// and CLOSE.
// It changes nothing itself: every button plays the button sound and reports to the owner.
//
//     MUSIC, SOUND, SHAPES
//                    onPopUpClicked(this, kOptionMusic / kOptionSound / kOptionShapes); the menu
//                    stays enabled
//     QUIT           disableMenu(), then onPopUpClicked(this, kOptionQuit)
//     RESTART        disableMenu(), then onPopUpClicked(this, kOptionRestart)
//     CLOSE          disableMenu(), then onPopUpClosed(this)
//
// Built disabled; the owner calls reload() before showing it and after every option it handles,
// and enableMenu() once the pop-up has slid in. Colours come from the current level's theme,
// sizes from the screen scale of the visible size. Nodes carry their field names ("panelLayer",
// "contentLayer", "optionMenu", "musicValueLabel", "soundValueLabel", "shapesValueLabel"; the
// items "musicItem", "soundItem", "shapesItem", "quitItem", "restartItem", "closeItem").
#pragma once

#include "game/ui/PopUpLayer.h"
#include "vela/math/Types.h"

namespace vela {
class Label;
class LayerColor;
class Menu;
class MenuItemLabel;
class Ref;
}  // namespace vela

class SettingsLayer : public PopUpLayer {
  public:
    // Option indexes sent with onPopUpClicked.
    static constexpr int kOptionMusic = 0;
    static constexpr int kOptionSound = 1;
    static constexpr int kOptionShapes = 2;
    static constexpr int kOptionQuit = -1;
    static constexpr int kOptionRestart = -2;

    static SettingsLayer* create(PopUpDelegate* delegate);

    const char* getKind() const override { return "SettingsLayer"; }
    using PopUpLayer::init;

    // Stores the delegate, builds the pop-up for the visible size, ends with disableMenu().
    virtual bool init(PopUpDelegate* delegate);

    // The value buttons read the switches of GameManager.
    void reload();
    void enableMenu() override;
    void disableMenu() override;

    void selectToggleOption(vela::Ref* sender);
    void selectQuit(vela::Ref* sender);
    void selectRestart(vela::Ref* sender);
    void selectClose(vela::Ref* sender);

    vela::LayerColor* getPanelLayer() const { return panelLayer; }
    vela::Layer* getContentLayer() const { return contentLayer; }
    vela::Menu* getOptionMenu() const { return optionMenu; }
    vela::Label* getMusicValueLabel() const { return musicValueLabel; }
    vela::Label* getSoundValueLabel() const { return soundValueLabel; }
    vela::Label* getShapesValueLabel() const { return shapesValueLabel; }

  protected:
    friend class PopUpLayer;
    SettingsLayer() = default;

  private:
    vela::LayerColor* panelLayer = nullptr;
    vela::Layer* contentLayer = nullptr;
    vela::Menu* optionMenu = nullptr;
    vela::Label* musicValueLabel = nullptr;
    vela::Label* soundValueLabel = nullptr;
    vela::Label* shapesValueLabel = nullptr;
};
