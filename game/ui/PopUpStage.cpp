/*
 * Moves a scene's pop-ups in and out over a shared dim layer, with each pop-up's visible flag as
 * the record of what is up. setUp() must run first, since add(), show() and hide() use the owner,
 * motion and dim layer it stores. show() and hide() finish within the call when both times are
 * zero; otherwise the owner runs a sequence whose last step enables the menu, or hides both layers
 * and returns the input. A pop-up on its way out therefore still counts as showing.
 */
#include "game/ui/PopUpStage.h"

#include <algorithm>
#include <utility>

#include "game/ui/PopUpLayer.h"
#include "game/ui/Style.h"
#include "vela/2d/Layer.h"
#include "vela/action/Actions.h"
#include "vela/base/Director.h"

const PopUpStage::Motion PopUpStage::kSlideUp{150, 0.3f, 0.4f};
const PopUpStage::Motion PopUpStage::kAtOnce{100, 0.0f, 0.0f};

void PopUpStage::setUp(vela::Node* owner, const Motion& motion, std::function<void(bool on)> ownerInput) {
    this->owner = owner;
    this->motion = motion;
    this->ownerInput = std::move(ownerInput);
    const vela::Size visible = vela::Director::getInstance()->getVisibleSize();
    dimLayer = vela::LayerColor::create(vela::Color4B(0, 0, 0, 255), visible.width, visible.height);
    dimLayer->setName("dimLayer");
    // A fading dim starts from nothing; one shown at once has its opacity from the start.
    dimLayer->setOpacity(motion.fadeSeconds > 0 ? 0 : motion.dimOpacity);
    dimLayer->setVisible(false);
    owner->addChild(dimLayer, kOverlayZOrder);
}

bool PopUpStage::add(PopUpLayer* popUp, const std::string& name) {
    if (!popUp) return false;
    popUp->setName(name);
    // With both times zero show() never moves a pop-up, so parking it here would leave it off the
    // screen.
    if (motion.slideSeconds > 0) popUp->setPosition(parkedPosition());
    popUp->setVisible(false);
    owner->addChild(popUp, kOverlayZOrder);
    popUps.push_back(popUp);
    return true;
}

vela::Vec2 PopUpStage::parkedPosition() const {
    return vela::Vec2(0, -vela::Director::getInstance()->getVisibleSize().height);
}

// add() refuses null, so a null sender finds nothing.
PopUpLayer* PopUpStage::find(vela::Ref* sender) const {
    auto found = std::find_if(popUps.begin(), popUps.end(), [sender](PopUpLayer* p) { return p == sender; });
    return found == popUps.end() ? nullptr : *found;
}

bool PopUpStage::isShowing() const {
    return std::any_of(popUps.begin(), popUps.end(), [](PopUpLayer* p) { return p->isVisible(); });
}

void PopUpStage::show(PopUpLayer* popUp, std::function<void()> shown) {
    if (!find(popUp)) return;
    if (ownerInput) ownerInput(false);
    dimLayer->setVisible(true);
    popUp->setVisible(true);
    if (motion.fadeSeconds <= 0 && motion.slideSeconds <= 0) {
        popUp->enableMenu();
        if (shown) shown();
        return;
    }
    using namespace vela;
    dimLayer->setOpacity(0);
    // The fade and the slide start together and the callback waits for the longer: with kSlideUp
    // the menu is enabled after 0.4 s, not 0.3.
    owner->runAction(Sequence::create(
        Spawn::create(
            TargetedAction::create(dimLayer, FadeTo::create(motion.fadeSeconds, motion.dimOpacity)),
            TargetedAction::create(popUp, EaseSineOut::create(MoveTo::create(motion.slideSeconds, Vec2(0, 0))))),
        CallFunc::create([popUp, shown] {
            popUp->enableMenu();
            if (shown) shown();
        })));
}

void PopUpStage::showAtOnce(PopUpLayer* popUp) {
    if (!find(popUp)) return;
    if (ownerInput) ownerInput(false);
    // setUp() left a fading dim at 0 and add() parked a sliding pop-up, so opacity and position
    // are set to where show() would have ended.
    dimLayer->setOpacity(motion.dimOpacity);
    dimLayer->setVisible(true);
    popUp->setPosition(0, 0);
    popUp->setVisible(true);
    popUp->enableMenu();
}

bool PopUpStage::hide(vela::Ref* sender, bool giveInputBack) {
    PopUpLayer* popUp = find(sender);
    if (!popUp || !popUp->isVisible()) return false;
    // Runs at once, or from the sequence after hide() has returned, so the pop-up and the flag are
    // captured by value.
    auto done = [this, popUp, giveInputBack] {
        dimLayer->setVisible(false);
        popUp->setVisible(false);
        if (giveInputBack && ownerInput) ownerInput(true);
    };
    if (motion.fadeSeconds <= 0 && motion.slideSeconds <= 0) {
        done();
        return true;
    }
    using namespace vela;
    owner->runAction(Sequence::create(
        Spawn::create(TargetedAction::create(dimLayer, FadeTo::create(motion.fadeSeconds, 0)),
                      TargetedAction::create(popUp, EaseSineOut::create(MoveTo::create(motion.slideSeconds,
                                                                                       parkedPosition())))),
        CallFunc::create(done)));
    return true;
}
