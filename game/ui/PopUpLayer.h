// The base of every pop-up: a full-screen layer that reports to its owner and does nothing else.
// It never shows, hides or moves itself and never changes game state; the owner creates it once
// and presents and dismisses it through its PopUpStage (game/ui/PopUpStage.h), which keeps it
// hidden until asked, runs the dim and the way in and out, and enables its menu once it is in.
//
// A pop-up does not take touches itself: outside its buttons a touch reaches what lies below.
#pragma once

#include "vela/2d/Layer.h"

class PopUpDelegate;

class PopUpLayer : public vela::Layer {
  public:
    // Allocates a zero-filled pop-up, runs initWithDelegate and autoreleases it; null on failure.
    static PopUpLayer* create(PopUpDelegate* delegate);

    const char* getKind() const override { return "PopUpLayer"; }
    using vela::Layer::init;

    // Stores the delegate; true.
    virtual bool initWithDelegate(PopUpDelegate* delegate);
    virtual void setDelegate(PopUpDelegate* delegate) { this->delegate = delegate; }
    // Switch the pop-up's own menu on or off; the base has none.
    virtual void enableMenu() {}
    virtual void disableMenu() {}
    // Kept for pop-ups that take part in the tutorial; none does yet.
    virtual void checkTutorial() {}

    PopUpDelegate* getDelegate() const { return delegate; }

  protected:
    // Not user-provided, so `new T()` zero-fills the object before the constructors run.
    PopUpLayer() = default;

    // Shared by the concrete pop-ups' create(): allocate zero-filled, run the layer's own set-up
    // (full-screen size) and then T::init(delegate); autoreleased, or null when either fails.
    // T declares `friend class PopUpLayer;` so that its constructor can stay protected.
    template <typename T>
    static T* createWithDelegate(PopUpDelegate* delegate) {
        T* popUp = new T();
        if (!popUp->vela::Layer::init() || !popUp->init(delegate)) {
            delete popUp;
            return nullptr;
        }
        popUp->autorelease();
        return popUp;
    }

    // Not owned: the owner outlives its pop-ups, which are its children.
    PopUpDelegate* delegate = nullptr;
};
