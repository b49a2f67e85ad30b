// Events: touches, keys, the mouse wheel and named custom events.
#pragma once

#include <string>

#include "vela/base/Ref.h"
#include "vela/event/KeyCode.h"
#include "vela/math/Types.h"

namespace vela {

class Node;

// One finger. Locations are design points, origin bottom-left.
class Touch : public Ref {
  public:
    Touch() = default;
    int getId() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _previousPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    Vec2 getDelta() const { return _point - _previousPoint; }
    // Director time (seconds of frames stepped) when the touch began and at its latest event.
    double getStartTime() const { return _startTime; }
    double getTime() const { return _time; }

    void setTouchInfo(int id, const Vec2& point, double time);  // used by the director
    void startAt(int id, const Vec2& point, double time);

  private:
    int _id = 0;
    Vec2 _point, _previousPoint, _startPoint;
    double _startTime = 0.0, _time = 0.0;
};

class Event {
  public:
    enum class Type { TOUCH, KEYBOARD, MOUSE, CUSTOM };
    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    // A listener may stop the event from reaching the listeners after it.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (scene-graph listeners), or null.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

  private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
  public:
    enum class Code { BEGAN, MOVED, ENDED, CANCELLED };
    explicit EventTouch(Code code) : Event(Type::TOUCH), _code(code) {}
    Code getEventCode() const { return _code; }

  private:
    Code _code;
};

// A key pressed or released.
class EventKeyboard : public Event {
  public:
    EventKeyboard(KeyCode key, int modifiers, bool pressed)
        : Event(Type::KEYBOARD), _key(key), _modifiers(modifiers), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _key; }
    int getModifiers() const { return _modifiers; }
    bool hasModifier(int modifier) const { return (_modifiers & modifier) != 0; }
    bool isPressed() const { return _pressed; }

  private:
    KeyCode _key;
    int _modifiers;
    bool _pressed;
};

// The mouse wheel turned: notches, positive away from the player (scrolling up), negative toward.
class EventMouse : public Event {
  public:
    explicit EventMouse(float scrollY) : Event(Type::MOUSE), _scrollY(scrollY) {}
    float getScrollY() const { return _scrollY; }

  private:
    float _scrollY;
};

// A named event with user data owned by the sender (the host bridge attaches a ValueMap*).
class EventCustom : public Event {
  public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), _name(std::move(name)) {}
    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

  private:
    std::string _name;
    void* _userData = nullptr;
};

}  // namespace vela
