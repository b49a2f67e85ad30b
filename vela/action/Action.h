// Timed actions. An action runs on one node at a time; the action manager steps it once per
// frame with the frame's delta. Timing is exact on fixed steps: an action of duration d started
// at time t finishes at the first update at or after t + d, and its last update is exactly t = 1
// (the end value), never an overshoot.
#pragma once

#include "vela/base/Ref.h"

namespace vela {

class Node;

class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const = 0;
    // Never done by itself (a repeat forever): finishing what is under way leaves it running.
    virtual bool isEndless() const { return false; }
    // Advance by dt seconds.
    virtual void step(float dt) = 0;
    // Apply the state at progress t in 0..1 (used by containers and eases).
    virtual void update(float t) = 0;

    Node* getTarget() const { return _target; }
    // The node the action was run on (a targeted action moves its child elsewhere).
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

  protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return _duration; }

  protected:
    float _duration = 0.0f;
};

// An action with a duration, driven by elapsed time.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override;
    double getElapsed() const { return _elapsed; }

    // Two times closer than this count as equal, so that steps of 1/60 s summed in floating
    // point reach a duration that is a whole number of frames.
    static constexpr double TIME_EPSILON = 1e-5;

  protected:
    bool initWithDuration(float duration);
    double _elapsed = 0.0;
    bool _done = false;
};

// An action that happens at once: it applies on its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override;

  protected:
    bool _done = false;
};

}  // namespace vela
