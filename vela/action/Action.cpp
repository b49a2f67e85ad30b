/*
 * Keeps the clock of timed and instant actions: startWithTarget resets it, step turns elapsed time
 * into progress for update, and stop clears the target.
 */
#include "vela/action/Action.h"

#include <algorithm>

namespace vela {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() {
    _target = nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0;
    _done = false;
}

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(0.0f, duration);
    return true;
}

void ActionInterval::step(float dt) {
    if (_done) return;
    _elapsed += dt;
    // A duration of 0 ends here on the first step, before the division below can see it.
    if (_elapsed + TIME_EPSILON >= _duration) {
        _done = true;
        update(1.0f);
    } else {
        update(static_cast<float>(_elapsed / _duration));
    }
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    if (_done) return;
    _done = true;
    update(1.0f);
}

}  // namespace vela
