/*
 * Changes a node's position, scale, opacity, colour or visibility, and combines actions in order,
 * side by side, endlessly, on another node or along a curve. Timed changes read their start value
 * from the node in startWithTarget, then update sets the value for a given progress. Wrappers
 * retain their children and pass on start, progress and stop; RepeatForever also steps its child,
 * as it needs the child's own clock. A call-back may stop the container that is running it, so
 * Sequence, Spawn and RepeatForever hold a reference on themselves meanwhile and check _target
 * afterwards.
 */
#include "vela/action/Actions.h"

#include <cmath>

#include "vela/2d/Node.h"

namespace vela {

namespace {
constexpr double kEpsilon = ActionInterval::TIME_EPSILON;
constexpr float kPi = 3.14159265358979f;

template <typename T>
T* finish(T* action) {
    // A caller that wants to keep the action beyond the autorelease pool must retain it.
    action->autorelease();
    return action;
}

float lerp(float a, float b, float t) {
    // At the end b itself is returned, because a + (b - a) can round to a neighbouring float.
    return t >= 1.0f ? b : a + (b - a) * t;
}

uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    if (t >= 1.0f) return b;
    // Halves round away from zero: 255 to 0 at t = 0.5 gives 127.5, stored as 128. The clamp
    // matters for a t just below 0, which Sequence can pass when its tolerance starts a child
    // slightly early.
    const long v = std::lround(a + (static_cast<float>(b) - a) * t);
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}
}  // namespace

// --- MoveTo / MoveBy

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->_end = position;
    return finish(a);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target) return;
    _target->setPosition(t >= 1.0f ? _end : Vec2(lerp(_start.x, _end.x, t), lerp(_start.y, _end.y, t)));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    return finish(a);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // The end is measured from the position at the start, and each update sets an absolute
    // position. Two of these running at once on one node therefore overwrite each other instead of
    // adding up.
    const Vec2 end = _start + _delta;
    _target->setPosition(t >= 1.0f ? end : Vec2(lerp(_start.x, end.x, t), lerp(_start.y, end.y, t)));
}

// --- ScaleTo

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->_endX = scaleX;
    a->_endY = scaleY;
    return finish(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

// --- FadeTo / TintTo

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->_to = opacity;
    return finish(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_from, _to, t));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->_to = color;
    return finish(a);
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(
        Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
}

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return finish(a);
}

// --- instants

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->_position = position;
    return finish(a);
}

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

Show* Show::create() {
    return finish(new Show());
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    return finish(new Hide());
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* a = new CallFunc();
    a->_function = std::move(function);
    return finish(a);
}

void CallFunc::update(float) {
    if (_function) _function();
}

// --- Sequence

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    double total = 0.0;
    for (FiniteTimeAction* a : actions) {
        // Null entries are skipped; with none left the sequence has duration 0 and ends on its
        // first step.
        if (!a) continue;
        a->retain();
        s->_actions.push_back(a);
        total += a->getDuration();
        // End times count from the start of the sequence: durations 1, 0 and 2 give 1, 1 and 3.
        s->_ends.push_back(total);
    }
    s->initWithDuration(static_cast<float>(total));
    return finish(s);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Children are not started here. Each starts when its turn comes, so it reads the node as the
    // one before left it.
    _next = 0;
    _nextStarted = false;
}

void Sequence::stop() {
    // Earlier children were stopped as they ended and later ones have not started, so only the
    // current one needs it.
    if (_next < _actions.size() && _nextStarted) _actions[_next]->stop();
    _nextStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double time = t >= 1.0f ? static_cast<double>(_duration) : t * static_cast<double>(_duration);
    // One update can pass several children, so a short one is not skipped on a long frame. With
    // durations 0.1, 0 and 1 at time 0.15, the first two get their final update and the third gets
    // progress 0.05.
    while (_next < _actions.size() && _target) {
        FiniteTimeAction* child = _actions[_next];
        const double start = _next == 0 ? 0.0 : _ends[_next - 1];
        const double end = _ends[_next];
        if (!_nextStarted) {
            child->startWithTarget(_target);
            _nextStarted = true;
        }
        // At t = 1 the remaining children all finish, whatever rounding separates the float
        // duration from the double end times.
        if (t >= 1.0f || time + kEpsilon >= end) {
            // Keep the sequence alive: a call-back may stop it and drop the last other reference.
            retain();
            child->update(1.0f);
            // Read before release, which may destroy this object. If a call-back stopped the
            // sequence, stop has already dealt with the child, and _next must not advance.
            const bool stopped = _target == nullptr;
            if (!stopped) {
                child->stop();
                ++_next;
                _nextStarted = false;
            }
            release();
            if (stopped) return;
            continue;
        }
        const double length = end - start;
        child->update(static_cast<float>(length > 0.0 ? (time - start) / length : 1.0));
        break;
    }
}

// --- Spawn

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->_actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->_finished.assign(s->_actions.size(), 0);
    s->initWithDuration(longest);
    return finish(s);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : _actions) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // All children start before any is updated, so each reads its start value from the node as it
    // was.
    for (size_t i = 0; i < _actions.size(); ++i) {
        _finished[i] = 0;
        _actions[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double time = t * static_cast<double>(_duration);
    // The loop still reads members after a call-back that may have dropped the last other
    // reference.
    retain();
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* child = _actions[i];
        const double length = child->getDuration();
        // Each child ends on its own time: with durations 1 and 2 at t = 0.5, the first finishes
        // and the second gets 0.5. A child of length 0 ends here and never reaches the division.
        if (t >= 1.0f || time + kEpsilon >= length) {
            _finished[i] = 1;
            child->update(1.0f);
            if (_target) child->stop();
        } else {
            child->update(static_cast<float>(time / length));
        }
    }
    release();
}

// --- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* r = new RepeatForever();
    action->retain();
    r->_inner = action;
    // The duration is that of one round, which is what a container sees.
    r->initWithDuration(action->getDuration());
    return finish(r);
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

// The base step is not called, so _done stays false and the manager keeps stepping until the
// action is removed.
void RepeatForever::step(float dt) {
    retain();
    double carry = dt;
    // A round that ends mid-frame hands the rest of the frame to the next round.
    for (int rounds = 0; rounds < 1000 && _target; ++rounds) {
        _inner->step(static_cast<float>(carry));
        if (!_target || !_inner->isDone()) break;
        // Must be read before the restart resets the child's clock. A 0.5 s child at 0.45 stepped
        // by 0.1 ends at 0.55 and hands on 0.05.
        carry = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        // A child of length 0 uses up no time, so it gets one round per frame. For very short
        // children the cap of 1000 rounds bounds the work, and time left beyond it is dropped.
        if (_inner->getDuration() <= 0.0f || carry <= kEpsilon) break;
    }
    release();
}

void RepeatForever::update(float t) {
    // Reached when a container drives this action by progress: the child then plays a single
    // round.
    _inner->update(t);
}

// --- TargetedAction

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    if (!target || !action) return nullptr;
    auto* a = new TargetedAction();
    target->retain();
    action->retain();
    a->_forcedTarget = target;
    a->_inner = action;
    a->initWithDuration(action->getDuration());
    return finish(a);
}

TargetedAction::~TargetedAction() {
    if (_inner) _inner->release();
    if (_forcedTarget) _forcedTarget->release();
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The base keeps the node the action was run on, while the child works on the forced one.
    _inner->startWithTarget(_forcedTarget);
}

void TargetedAction::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    _inner->update(t);
}

// --- eases

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    _inner = action;
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The curve is bypassed at the end, since float sine and cosine may miss 1 slightly and the
    // child needs exactly 1 to land on its end value.
    _inner->update(t >= 1.0f ? 1.0f : ease(t));
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* e = new EaseSineIn();
    if (!e->initWithAction(action)) {
        delete e;
        return nullptr;
    }
    return finish(e);
}

float EaseSineIn::ease(float t) const {
    // Slow at first: t = 0.5 gives 1 - cos(pi/4), about 0.29.
    return 1.0f - std::cos(t * kPi / 2.0f);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* e = new EaseSineOut();
    if (!e->initWithAction(action)) {
        delete e;
        return nullptr;
    }
    return finish(e);
}

float EaseSineOut::ease(float t) const {
    // Fast at first: t = 0.5 gives sin(pi/4), about 0.71.
    return std::sin(t * kPi / 2.0f);
}

}  // namespace vela
