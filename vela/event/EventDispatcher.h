// Delivers touches, keys, the mouse wheel and custom events to listeners.
//
// Touch order: listeners with a fixed priority below 0 first (ascending), then scene-graph
// listeners front-most node first (the reverse of draw order), then fixed priorities above 0.
// Scene-graph listeners only hear while their node is in the running scene.
// Adding or removing listeners from inside a callback is safe: a removed listener is not called
// again, an added one first hears the next event.
// Keys and the wheel go to their listeners in the same order as touches, every one of them
// unless one stops the event.
// One finger at a time: while a touch that some listener took is held, a touch that begins
// reaches no listener (neither it nor its moves and end); the first touch's end frees the screen.
#pragma once

#include <string>
#include <vector>

#include "vela/base/Ref.h"
#include "vela/event/Event.h"
#include "vela/event/EventListener.h"

namespace vela {

class Node;

class EventDispatcher : public Ref {
  public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Fixed priority must not be 0 (that is where the scene graph sits).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener at fixed priority 1; the dispatcher keeps it until removed.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Touch entry points (the director calls these with design points).
    void dispatchTouch(EventTouch::Code code, Touch* touch);
    // Ends `touch` for every listener that claimed it except `keep` (they get cancelled).
    void cancelTouch(Touch* touch, EventListener* keep);

    // Key and wheel entry points (the director calls these).
    void dispatchKey(EventKeyboard* event);
    void dispatchMouse(EventMouse* event);

    // While disabled (during a scene transition) no touches, keys or wheel turns are delivered;
    // custom events still are.
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }

    size_t getListenerCount() const;
    // The touch that a listener took and that has not ended yet, or null.
    const Touch* getHeldTouch() const { return _heldTouch; }

  private:
    void addListener(EventListener* listener);
    // The listeners of one kind in the order they hear an event, into _touchOrder.
    void sortListeners(EventListener::Type type);
    // The listeners holding `touch`, in the order they are to hear its moves and end.
    void collectClaimants(Touch* touch, std::vector<EventListenerTouchOneByOne*>& order);
    void collectSceneGraphOrder(Node* node);
    void sweep();
    void releaseHeldTouch();

    std::vector<EventListener*> _listeners;
    std::vector<EventListener*> _pending;
    std::vector<EventListener*> _touchOrder;  // scratch, reused per dispatch
    std::vector<Node*> _visitOrder;           // scratch
    unsigned _nextOrder = 1;
    int _dispatching = 0;
    bool _touchEnabled = true;
    Touch* _heldTouch = nullptr;  // retained while held
};

}  // namespace vela
