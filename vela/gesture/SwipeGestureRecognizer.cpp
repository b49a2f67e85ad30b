/*
 * Turns a touch into a swipe record by comparing where it began with where it ended. init() builds
 * the listener, onEnter() registers it on this node, and the dispatcher then feeds it touches;
 * classify() is shared by the move and end handlers.
 */
#include "vela/gesture/SwipeGestureRecognizer.h"

#include <cmath>

#include "vela/base/Director.h"
#include "vela/event/EventDispatcher.h"
#include "vela/event/EventListener.h"

namespace vela {

SwipeGestureRecognizer* SwipeGestureRecognizer::create() {
    return createNode<SwipeGestureRecognizer>();
}

SwipeGestureRecognizer::SwipeGestureRecognizer() = default;

SwipeGestureRecognizer::~SwipeGestureRecognizer() {
    // The listener's callbacks capture this node as a bare pointer, so it is unregistered before
    // the node goes.
    if (_listener) {
        getEventDispatcher()->removeEventListener(_listener);
        _listener->release();
    }
}

bool SwipeGestureRecognizer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    _listener = EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(false);
    _listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    _listener->onTouchMoved = [this](Touch* t, Event*) {
        // Once the finger has clearly swiped, the others may be told to let go before the end.
        if (_cancelsTouches) {
            const int direction = classify(t->getLocation() - t->getStartLocation());
            // Later moves may repeat this call; the claims it took away are gone, so nobody is
            // cancelled twice.
            if (direction && (direction & _mask)) getEventDispatcher()->cancelTouch(t, _listener);
        }
    };
    _listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    return true;
}

void SwipeGestureRecognizer::setEnabled(bool enabled) {
    if (_listener) _listener->setEnabled(enabled);
}

// The longer axis wins and a tie counts as horizontal: (12, -5) has length 13 and gives
// SWIPE_RIGHT, (-6, 6) is about 8.5 long and gives 0.
int SwipeGestureRecognizer::classify(const Vec2& d) {
    if (d.length() < THRESHOLD) return 0;
    if (std::fabs(d.x) >= std::fabs(d.y)) return d.x > 0 ? SWIPE_RIGHT : SWIPE_LEFT;
    return d.y > 0 ? SWIPE_UP : SWIPE_DOWN;
}

void SwipeGestureRecognizer::onEnter() {
    Node::onEnter();
    // Re-entering with the listener still registered would otherwise be refused with a log line.
    if (_listener && !_listener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void SwipeGestureRecognizer::onExit() {
    Node::onExit();
}

bool SwipeGestureRecognizer::onTouchBegan(Touch* touch) {
    if (!isVisibleInWorld()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

void SwipeGestureRecognizer::onTouchEnded(Touch* touch) {
    Swipe swipe;
    swipe.location = touch->getStartLocation();
    swipe.displacement = touch->getLocation() - touch->getStartLocation();
    swipe.duration = touch->getTime() - touch->getStartTime();
    swipe.direction = classify(swipe.displacement);
    // A mask of 3 accepts right and left; an upward swipe is 4, and 4 & 3 is 0, so it is ignored.
    if (!swipe.direction || !(swipe.direction & _mask)) return;
    // Listeners in front have already had their end; those behind, still holding the touch, get a
    // cancel instead.
    if (_cancelsTouches) getEventDispatcher()->cancelTouch(touch, _listener);
    if (_target) _target(swipe);
}

}  // namespace vela
