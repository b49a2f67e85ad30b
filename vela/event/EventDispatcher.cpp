/*
 * Keeps the registered listeners and hands touches, keys, wheel turns and custom events to them in
 * priority order. Registration retains a listener and puts it in _listeners, or in _pending while
 * a dispatch runs; removing one from _listeners during a dispatch only flags it. A dispatch raises
 * _dispatching, picks and orders the matching listeners, runs their callbacks, lowers the counter
 * and calls sweep(), which does nothing until the outermost dispatch has finished. A touch that
 * begins leaves a claim in the listeners that take it, and its moves and end follow those claims.
 */
#include "vela/event/EventDispatcher.h"

#include <algorithm>

#include "vela/2d/Node.h"
#include "vela/2d/Scene.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"

namespace vela {

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    releaseHeldTouch();
}

void EventDispatcher::releaseHeldTouch() {
    if (!_heldTouch) return;
    _heldTouch->release();
    _heldTouch = nullptr;
}

// Both registration calls end here, once they have set the node or the fixed priority. The retain
// is the dispatcher's own reference, given back by sweep(), or by removeEventListener() for a
// listener still pending. _order grows with each registration and settles ties between equal
// priorities.
void EventDispatcher::addListener(EventListener* listener) {
    listener->retain();
    listener->_registered = true;
    listener->_removed = false;
    listener->_order = _nextOrder++;
    // During a dispatch _listeners must not grow under the loops that walk it, so newcomers wait
    // in _pending until sweep() merges them.
    if (_dispatching) {
        _pending.push_back(listener);
    } else {
        _listeners.push_back(listener);
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->_registered) {
        log("vela: a listener can be registered only once");
        return;
    }
    // The node is stored as a bare pointer and not retained, so its listeners have to be removed
    // before it is destroyed.
    listener->_node = node;
    listener->_fixedPriority = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (listener->_registered) {
        log("vela: a listener can be registered only once");
        return;
    }
    if (fixedPriority == 0) {
        log("vela: fixed priority 0 is the scene graph's; using 1");
        fixedPriority = 1;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// A listener still in _pending is erased and released at once, because no dispatch loop walks that
// list. One in _listeners is only flagged, since a running dispatch may hold its pointer; sweep()
// drops it now or after the outermost dispatch. A second call returns early, so the reference is
// not given back twice.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    listener->_registered = false;
    listener->_removed = true;
    listener->_node = nullptr;
    auto pending = std::find(_pending.begin(), _pending.end(), listener);
    if (pending != _pending.end()) {
        _pending.erase(pending);
        listener->release();
        return;
    }
    if (!_dispatching) sweep();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto matches = [&](EventListener* l) {
        return l->_type == EventListener::Type::CUSTOM &&
               static_cast<EventListenerCustom*>(l)->getEventName() == eventName;
    };
    for (size_t i = 0; i < _listeners.size(); ++i)
        if (_listeners[i]->_registered && matches(_listeners[i])) removeEventListener(_listeners[i]);
    // Backwards, because each removal erases its entry from _pending at once and shifts only
    // entries already visited.
    for (size_t i = _pending.size(); i-- > 0;)
        if (matches(_pending[i])) removeEventListener(_pending[i]);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    for (size_t i = 0; i < _listeners.size(); ++i)
        if (_listeners[i]->_node == node) removeEventListener(_listeners[i]);
    for (size_t i = _pending.size(); i-- > 0;)
        if (_pending[i]->_node == node) removeEventListener(_pending[i]);
}

void EventDispatcher::removeAllEventListeners() {
    for (size_t i = 0; i < _listeners.size(); ++i) removeEventListener(_listeners[i]);
    while (!_pending.empty()) removeEventListener(_pending.back());
}

size_t EventDispatcher::getListenerCount() const {
    // Everything in _pending is registered, while _listeners may still hold removed listeners that
    // wait for sweep().
    size_t n = _pending.size();
    for (EventListener* l : _listeners) n += l->_registered ? 1 : 0;
    return n;
}

// Compacts _listeners in place and then appends _pending. With A, B (removed) and C, B is
// released, C moves to index 1 and the size becomes 2. The order of registration survives, which
// custom dispatch relies on for equal priorities. A nested dispatch returns early here, as the
// outer one still uses the list.
void EventDispatcher::sweep() {
    if (_dispatching) return;
    size_t kept = 0;
    for (size_t i = 0; i < _listeners.size(); ++i) {
        EventListener* l = _listeners[i];
        if (l->_removed) {
            l->release();
        } else {
            _listeners[kept++] = l;
        }
    }
    _listeners.resize(kept);
    for (EventListener* l : _pending) _listeners.push_back(l);
    _pending.clear();
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    if (event->getType() == Event::Type::TOUCH) return;  // touches come through dispatchTouch
    if (event->getType() == Event::Type::KEYBOARD) {
        dispatchKey(static_cast<EventKeyboard*>(event));
        return;
    }
    if (event->getType() == Event::Type::MOUSE) {
        dispatchMouse(static_cast<EventMouse*>(event));
        return;
    }
    auto* custom = static_cast<EventCustom*>(event);
    // While this counter is above zero sweep() releases nothing, so the pointers in `order`
    // outlive a callback that removes their listener.
    ++_dispatching;
    // Lowest fixed priority first, equal ones in the order they were added. A local list: a
    // callback may dispatch another event. Added listeners wait in _pending and hear the next one.
    std::vector<EventListenerCustom*> order;
    for (EventListener* l : _listeners) {
        if (l->_removed || l->_type != EventListener::Type::CUSTOM) continue;
        auto* c = static_cast<EventListenerCustom*>(l);
        if (c->_eventName != custom->getEventName()) continue;
        // upper_bound places a listener after those of equal priority: 1 and 5 followed by another
        // 1 gives 1, 1, 5. A listener attached to a node has priority 0 and falls between the
        // negative and the positive ones.
        auto at = std::upper_bound(order.begin(), order.end(), c,
                                   [](const EventListener* a, const EventListener* b) {
                                       return a->_fixedPriority < b->_fixedPriority;
                                   });
        order.insert(at, c);
    }
    for (EventListenerCustom* c : order) {
        // Removed or switched off by an earlier callback of this same dispatch.
        if (c->_removed || !c->_enabled || !c->_callback) continue;
        c->_callback(custom);
        if (event->isStopped()) break;
    }
    --_dispatching;
    sweep();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack, so a callback must not keep its pointer beyond the call.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

// Appends the subtree in draw order: children with negative z, the node itself, then the others.
// Both loops need the children sorted by z, hence the sort first. A scene with children A (z -1)
// and B (z 0) gives A, scene, B.
void EventDispatcher::collectSceneGraphOrder(Node* node) {
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectSceneGraphOrder(children[i]);
    _visitOrder.push_back(node);
    for (; i < children.size(); ++i) collectSceneGraphOrder(children[i]);
}

// Fills _touchOrder, which the next call overwrites, nested ones included. A node's rank is its
// index in _visitOrder, so a higher rank is drawn later and hears earlier. The scene is walked
// only when some listener still has a node.
void EventDispatcher::sortListeners(EventListener::Type type) {
    _touchOrder.clear();
    _visitOrder.clear();
    bool anySceneGraph = false;
    for (EventListener* l : _listeners) {
        l->_rank = -1;
        anySceneGraph = anySceneGraph || (l->_node && !l->_removed);
    }
    if (anySceneGraph) {
        if (Scene* scene = Director::getInstance()->getRunningScene()) collectSceneGraphOrder(scene);
        for (size_t rank = 0; rank < _visitOrder.size(); ++rank)
            for (EventListener* l : _listeners)
                if (l->_node == _visitOrder[rank]) l->_rank = static_cast<int>(rank);
    }
    for (EventListener* l : _listeners) {
        if (l->_removed || l->_type != type) continue;
        // Rank -1 means that the walk did not reach the node, so it is not in the running scene.
        if (l->_node && (l->_rank < 0 || !l->_node->isRunning())) continue;
        _touchOrder.push_back(l);
    }
    // Negative fixed priorities, then the scene graph front to back, then positive priorities.
    auto before = [](const EventListener* a, const EventListener* b) {
        // Groups 0, 1 and 2 are negative priorities, scene graph and positive priorities: -2, a
        // node of any rank, then 3. Two listeners on one node share a rank and go by _order.
        const int ga = a->_node ? 1 : (a->_fixedPriority < 0 ? 0 : 2);
        const int gb = b->_node ? 1 : (b->_fixedPriority < 0 ? 0 : 2);
        if (ga != gb) return ga < gb;
        if (ga == 1) return a->_rank > b->_rank || (a->_rank == b->_rank && a->_order < b->_order);
        return a->_fixedPriority < b->_fixedPriority ||
               (a->_fixedPriority == b->_fixedPriority && a->_order < b->_order);
    };
    // Insertion sort in place. Priorities 5, -1, 2 become -1, 5, 2 and then -1, 2, 5.
    for (size_t i = 1; i < _touchOrder.size(); ++i) {
        EventListener* l = _touchOrder[i];
        size_t j = i;
        while (j > 0 && before(l, _touchOrder[j - 1])) {
            _touchOrder[j] = _touchOrder[j - 1];
            --j;
        }
        _touchOrder[j] = l;
    }
}

void EventDispatcher::dispatchTouch(EventTouch::Code code, Touch* touch) {
    if (!touch) return;
    const bool ending = code == EventTouch::Code::ENDED || code == EventTouch::Code::CANCELLED;
    ++_dispatching;
    EventTouch event(code);
    if (code == EventTouch::Code::BEGAN) {
        // A second finger while the first is held would steal or cancel its press.
        if (_touchEnabled && !_heldTouch) {
            sortListeners(EventListener::Type::TOUCH_ONE_BY_ONE);
            for (size_t i = 0; i < _touchOrder.size(); ++i) {
                auto* l = static_cast<EventListenerTouchOneByOne*>(_touchOrder[i]);
                if (l->_removed || !l->_enabled || !l->onTouchBegan) continue;
                event.setCurrentTarget(l->_node);
                const bool claimed = l->onTouchBegan(touch, &event);
                // A listener removed inside its own onTouchBegan gets no claim, even if it
                // returned true.
                if (claimed && !l->_removed) {
                    l->_claimed.push_back(touch);
                    if (!_heldTouch) {
                        _heldTouch = touch;
                        touch->retain();
                    }
                    if (l->_swallow) break;
                }
                if (event.isStopped()) break;
            }
        }
    } else {
        // Runs even while touches are disabled, so a finger lifted during that time still frees
        // the screen. The caller needs its own reference to the touch, which is used after this
        // release.
        if (ending && touch == _heldTouch) releaseHeldTouch();
        std::vector<EventListenerTouchOneByOne*> order;
        collectClaimants(touch, order);
        for (EventListenerTouchOneByOne* l : order) {
            auto claim = std::find(l->_claimed.begin(), l->_claimed.end(), touch);
            // An earlier callback in this loop may have cancelled the touch for this listener.
            if (claim == l->_claimed.end()) continue;
            if (l->_removed || !l->_enabled || !_touchEnabled) {
                l->_claimed.erase(claim);  // a listener switched off loses its touches
                continue;
            }
            // Erased before the callback, which may itself change _claimed or call cancelTouch();
            // this listener then gets no cancel after its end.
            if (ending) l->_claimed.erase(claim);
            event.setCurrentTarget(l->_node);
            if (code == EventTouch::Code::MOVED && l->onTouchMoved) l->onTouchMoved(touch, &event);
            if (code == EventTouch::Code::ENDED && l->onTouchEnded) l->onTouchEnded(touch, &event);
            if (code == EventTouch::Code::CANCELLED && l->onTouchCancelled)
                l->onTouchCancelled(touch, &event);
        }
    }
    --_dispatching;
    sweep();
}

void EventDispatcher::dispatchKey(EventKeyboard* event) {
    if (!event || !_touchEnabled) return;
    ++_dispatching;
    sortListeners(EventListener::Type::KEYBOARD);
    // A local copy: a callback may dispatch again (and sort the scratch list over).
    const std::vector<EventListener*> order = _touchOrder;
    for (EventListener* base : order) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (l->_removed || !l->_enabled) continue;
        event->setCurrentTarget(l->_node);
        if (event->isPressed() && l->onKeyPressed) l->onKeyPressed(event);
        if (!event->isPressed() && l->onKeyReleased) l->onKeyReleased(event);
        if (event->isStopped()) break;
    }
    --_dispatching;
    sweep();
}

void EventDispatcher::dispatchMouse(EventMouse* event) {
    if (!event || !_touchEnabled) return;
    ++_dispatching;
    sortListeners(EventListener::Type::MOUSE);
    // Copied as in dispatchKey(), since a nested dispatch would refill _touchOrder.
    const std::vector<EventListener*> order = _touchOrder;
    for (EventListener* base : order) {
        auto* l = static_cast<EventListenerMouse*>(base);
        if (l->_removed || !l->_enabled || !l->onMouseScroll) continue;
        event->setCurrentTarget(l->_node);
        l->onMouseScroll(event);
        if (event->isStopped()) break;
    }
    --_dispatching;
    sweep();
}

void EventDispatcher::collectClaimants(Touch* touch, std::vector<EventListenerTouchOneByOne*>& order) {
    auto claims = [touch](const EventListener* base) {
        if (base->_type != EventListener::Type::TOUCH_ONE_BY_ONE) return false;
        const auto& claimed = static_cast<const EventListenerTouchOneByOne*>(base)->_claimed;
        return std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
    };
    // A lone claimant needs no ordering, so it skips the sort and its walk of the scene; the last
    // loop adds it.
    size_t count = 0;
    for (EventListener* l : _listeners) count += claims(l) ? 1 : 0;
    if (count == 0) return;
    // Several listeners share the touch: they hear its moves and its end front-most first, as
    // they heard its start, so that one of them may cancel it for those behind.
    if (count > 1) {
        sortListeners(EventListener::Type::TOUCH_ONE_BY_ONE);
        for (EventListener* l : _touchOrder)
            if (claims(l)) order.push_back(static_cast<EventListenerTouchOneByOne*>(l));
    }
    // The rest (a listener switched off, removed or whose node has left the scene) in the order
    // they were added; they only drop the touch.
    for (EventListener* l : _listeners)
        if (claims(l) && std::find(order.begin(), order.end(), l) == order.end())
            order.push_back(static_cast<EventListenerTouchOneByOne*>(l));
}

// Goes through the listeners in registration order and drops each claim before its callback, so a
// nested call cannot cancel it twice. Disabled or removed listeners lose the claim silently, and a
// null `keep` spares nobody. _heldTouch stays set: new touches are refused until this one ends.
void EventDispatcher::cancelTouch(Touch* touch, EventListener* keep) {
    ++_dispatching;
    EventTouch event(EventTouch::Code::CANCELLED);
    for (size_t i = 0; i < _listeners.size(); ++i) {
        EventListener* base = _listeners[i];
        if (base == keep || base->_type != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        auto claim = std::find(l->_claimed.begin(), l->_claimed.end(), touch);
        if (claim == l->_claimed.end()) continue;
        l->_claimed.erase(claim);
        if (!l->_removed && l->_enabled && l->onTouchCancelled) {
            event.setCurrentTarget(l->_node);
            l->onTouchCancelled(touch, &event);
        }
    }
    --_dispatching;
    sweep();
}

}  // namespace vela
