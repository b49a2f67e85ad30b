// How a scene presents its pop-ups: one dim layer under them, and each pop-up brought in and
// taken out the same way. The scene only asks show() and hide(); the stage switches the
// scene's own input off while a pop-up is up, brings the dim layer and the pop-up in, enables
// the pop-up's menu once it is in (its buttons do nothing while it moves), and on hide takes
// both out, hides them and gives the scene its input back.
//
// Owner side:
//
//     setUp(this, PopUpStage::kSlideUp, [this](bool on) { on ? enableTouch() : disableTouch(); });
//     add(SettingsLayer::create(this), "settingsLayer");   // above the dim layer, hidden
//     show(settingsLayer);                                 // MENU
//     void onPopUpClosed(Ref* sender) override { stage.hide(sender); }
//
// The stage is a member of its scene and lives as long as it; the layers are the scene's children.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vela/math/Types.h"

namespace vela {
class LayerColor;
class Node;
class Ref;
}  // namespace vela

class PopUpLayer;

class PopUpStage {
  public:
    struct Motion {
        uint8_t dimOpacity;  // the dim layer's opacity while a pop-up is up
        float fadeSeconds;   // the dim layer's fade in and out; 0 shows and hides it at once
        float slideSeconds;  // 0: the pop-up stays in place; else it rises from one screen below
    };
    // The play scene's: the dim fades to 150 in 0.3 s while the pop-up rises into place from one
    // screen height below in 0.4 s, eased out; hiding runs the same way back.
    static const Motion kSlideUp;
    // The editor's: a lighter dim and the pop-up in place, both shown and hidden at once.
    static const Motion kAtOnce;

    // Adds the dim layer (black, the visible size, hidden) to `owner` at the overlay depth. Call it
    // before adding the pop-ups, so that they draw above it. `ownerInput(false)` switches the
    // owner's own input off, `ownerInput(true)` on again.
    void setUp(vela::Node* owner, const Motion& motion, std::function<void(bool on)> ownerInput);
    // Adds a pop-up to the owner above the dim layer, named, hidden and where it comes in from.
    // False (and nothing added) for a pop-up whose create() failed.
    bool add(PopUpLayer* popUp, const std::string& name);

    // Brings `popUp` in; `shown` runs once it is in and its menu is enabled.
    void show(PopUpLayer* popUp, std::function<void()> shown = {});
    // Puts `popUp` up at once, as it stands once in (a scene built again while it was up).
    void showAtOnce(PopUpLayer* popUp);
    // Takes the pop-up that `sender` is out, then gives the owner its input back; false, and
    // nothing done, when `sender` is none of this stage's pop-ups or is not up. With
    // `giveInputBack` false the owner's input stays off (the pop-up leads to another scene).
    bool hide(vela::Ref* sender, bool giveInputBack = true);

    // A pop-up of this stage is visible (up, or on its way in or out).
    bool isShowing() const;
    vela::LayerColor* getDimLayer() const { return dimLayer; }

  private:
    PopUpLayer* find(vela::Ref* sender) const;
    vela::Vec2 parkedPosition() const;

    vela::Node* owner = nullptr;
    Motion motion{};
    std::function<void(bool)> ownerInput;
    vela::LayerColor* dimLayer = nullptr;
    std::vector<PopUpLayer*> popUps;
};
