// The concrete actions: moves, scales, fades, tints, visibility, delays, call-backs,
// and the containers that combine them.
#pragma once

#include <functional>
#include <vector>

#include "vela/action/Action.h"
#include "vela/math/Types.h"

namespace vela {

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 _start, _end;
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 _start, _delta;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float _startX = 1, _startY = 1, _endX = 1, _endY = 1;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    uint8_t _from = 255, _to = 255;
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Color3B _from, _to;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    void update(float t) override;

  protected:
    Vec2 _position;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;
};

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;

  protected:
    std::function<void()> _function;
};

// Runs its actions one after the other; its duration is the sum. Instant actions in it happen
// at their point in time, once each.
class Sequence : public ActionInterval {
  public:
    // Accepts the actions directly: Sequence::create(a, b, c). A trailing nullptr is allowed
    // and ignored, as are null actions (a factory that failed).
    template <typename... A>
    static Sequence* create(A... actions) {
        return createWithArray({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    std::vector<FiniteTimeAction*> _actions;
    std::vector<double> _ends;  // end time of each action in the sequence
    size_t _next = 0;           // first action that has not finished yet
    bool _nextStarted = false;
};

// Runs its actions at the same time; its duration is the longest. Each action finishes at its
// own time and holds its end value after that.
class Spawn : public ActionInterval {
  public:
    template <typename... A>
    static Spawn* create(A... actions) {
        return createWithArray({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    std::vector<FiniteTimeAction*> _actions;
    std::vector<uint8_t> _finished;
};

// Repeats an interval action until stopped. Time left over at the end of one round carries
// into the next, so rounds stay on the beat.
class RepeatForever : public ActionInterval {
  public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return false; }
    bool isEndless() const override { return true; }

  protected:
    ActionInterval* _inner = nullptr;
};

// Runs an action on another node, as part of a sequence or spawn of this one.
class TargetedAction : public ActionInterval {
  public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    Node* _forcedTarget = nullptr;
    FiniteTimeAction* _inner = nullptr;
};

// Base of the eases: maps progress before it reaches the inner action.
class ActionEase : public ActionInterval {
  public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;
    ActionInterval* _inner = nullptr;
};

// 1 - cos(t * pi / 2): starts slow.
class EaseSineIn : public ActionEase {
  public:
    static EaseSineIn* create(ActionInterval* action);

  protected:
    float ease(float t) const override;
};

// sin(t * pi / 2): ends slow.
class EaseSineOut : public ActionEase {
  public:
    static EaseSineOut* create(ActionInterval* action);

  protected:
    float ease(float t) const override;
};

}  // namespace vela
