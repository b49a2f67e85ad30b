// Listeners registered with the event dispatcher.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vela/base/Ref.h"
#include "vela/event/Event.h"

namespace vela {

class Node;

class EventListener : public Ref {
  public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, MOUSE, CUSTOM };

    Type getType() const { return _type; }
    // A disabled listener receives nothing (and loses any touches it had claimed).
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }

    // Bookkeeping of the dispatcher.
    Node* getSceneGraphNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

  protected:
    explicit EventListener(Type type) : _type(type) {}
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _removed = false;
    Node* _node = nullptr;  // scene-graph priority when set
    int _fixedPriority = 0;
    unsigned _order = 0;  // order of registration, to keep equal priorities stable
    int _rank = -1;       // draw-order rank of the node during a touch dispatch
};

class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();

    // Returning true claims the touch: its moves and end go to this listener.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Swallowing: a touch this listener claims is not offered to the listeners after it.
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    bool hasClaimed(const Touch* touch) const;

  private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    friend class EventDispatcher;
    bool _swallow = false;
    std::vector<const Touch*> _claimed;
};

// Keys: heard in the order touches are offered (see EventDispatcher); a listener may stop a key
// from reaching those after it with event->stopPropagation().
class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    std::function<void(EventKeyboard*)> onKeyPressed;
    std::function<void(EventKeyboard*)> onKeyReleased;

  private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

// The mouse wheel, in the same order as keys.
class EventListenerMouse : public EventListener {
  public:
    static EventListenerMouse* create();
    std::function<void(EventMouse*)> onMouseScroll;

  private:
    EventListenerMouse() : EventListener(Type::MOUSE) {}
};

class EventListenerCustom : public EventListener {
  public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return _eventName; }

  private:
    EventListenerCustom() : EventListener(Type::CUSTOM) {}
    friend class EventDispatcher;
    std::string _eventName;
    std::function<void(EventCustom*)> _callback;
};

}  // namespace vela
