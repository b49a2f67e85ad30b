/*
 * Builds the plain pop-up: the layer's set-up runs before the delegate is stored, and a failed
 * object is deleted, not autoreleased.
 */
#include "game/ui/PopUpLayer.h"

PopUpLayer* PopUpLayer::create(PopUpDelegate* delegate) {
    auto* popUp = new PopUpLayer();
    if (!popUp->vela::Layer::init() || !popUp->initWithDelegate(delegate)) {
        delete popUp;
        return nullptr;
    }
    popUp->autorelease();
    return popUp;
}

bool PopUpLayer::initWithDelegate(PopUpDelegate* delegate) {
    this->delegate = delegate;
    return true;
}
