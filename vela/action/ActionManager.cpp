/*
 * Keeps a flat list of action and target pairs, steps them in the order they were added, and drops
 * them in two stages. Removal first stops the action and marks its entry dead; sweep() later takes
 * dead entries out of the list and gives back the references addAction() took. While update()
 * walks the list, additions wait in _pending and sweep() does nothing, so a call-back may add or
 * remove actions freely. Lookups and counts therefore read both lists and skip dead entries.
 * Pausing is kept per target, apart from the entries.
 */
#include "vela/action/ActionManager.h"

#include <algorithm>

#include "vela/2d/Node.h"
#include "vela/action/Action.h"

namespace vela {

ActionManager::~ActionManager() {
    removeAllActions();
}

// The action is started here, even when added paused or during an update; only its stepping waits.
// Each entry holds one reference to the action and one to the target, both given back in sweep().
// Passing paused as true holds the whole target, including actions it already runs; passing false
// does not resume a paused target.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    action->retain();
    target->retain();
    if (paused && !isPaused(target)) _paused.push_back(target);
    action->startWithTarget(target);
    Entry entry{action, target, false};
    if (_updating) {
        _pending.push_back(entry);
    } else {
        _entries.push_back(entry);
    }
}

// Leaves the entry in place so that indexes held by a running loop stay good.
void ActionManager::kill(size_t index) {
    _entries[index].dead = true;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].action == action && !_entries[i].dead) {
            action->stop();
            kill(i);
        }
    }
    for (size_t i = 0; i < _pending.size(); ++i) {
        if (_pending[i].action == action && !_pending[i].dead) {
            action->stop();
            _pending[i].dead = true;
        }
    }
    sweep();
}

// Ends at most one action, the first live match, with entries already in the list tried before
// pending ones.
void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (!e.dead && e.target == target && e.action->getTag() == tag) {
            e.action->stop();
            kill(i);
            sweep();
            return;
        }
    }
    for (Entry& e : _pending) {
        if (!e.dead && e.target == target && e.action->getTag() == tag) {
            e.action->stop();
            // No sweep is needed: pending entries exist only during an update, whose end moves
            // them to _entries and sweeps.
            e.dead = true;
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].target == target && !_entries[i].dead) {
            _entries[i].action->stop();
            kill(i);
        }
    }
    for (Entry& e : _pending) {
        if (e.target == target && !e.dead) {
            e.action->stop();
            e.dead = true;
        }
    }
    // The pause is forgotten too, so an action added to this target later runs unless it is added
    // paused.
    _paused.erase(std::remove(_paused.begin(), _paused.end(), target), _paused.end());
    sweep();
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].dead) {
            _entries[i].action->stop();
            kill(i);
        }
    }
    for (Entry& e : _pending) {
        if (!e.dead) {
            e.action->stop();
            e.dead = true;
        }
    }
    _paused.clear();
    sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : _entries)
        if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action;
    for (const Entry& e : _pending)
        if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (const Entry& e : _entries) n += (!e.dead && e.target == target) ? 1 : 0;
    for (const Entry& e : _pending) n += (!e.dead && e.target == target) ? 1 : 0;
    return n;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const Entry& e : _entries) n += e.dead ? 0 : 1;
    for (const Entry& e : _pending) n += e.dead ? 0 : 1;
    return n;
}

bool ActionManager::isPaused(const Node* target) const {
    return std::find(_paused.begin(), _paused.end(), target) != _paused.end();
}

void ActionManager::pauseTarget(Node* target) {
    if (!isPaused(target)) _paused.push_back(target);
}

void ActionManager::resumeTarget(Node* target) {
    _paused.erase(std::remove(_paused.begin(), _paused.end(), target), _paused.end());
}

bool ActionManager::hasRunningActions() const {
    for (const auto& list : {&_entries, &_pending})
        for (const Entry& e : *list)
            if (!e.dead && !isPaused(e.target)) return true;
    return false;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Entries added meanwhile go to _pending, so indexes stay valid.
    for (size_t i = 0; i < _entries.size(); ++i) {
        // Checked afresh for each entry, so an action that pauses or removes a later one takes
        // effect within the same pass.
        if (_entries[i].dead || isPaused(_entries[i].target)) continue;
        Action* action = _entries[i].action;
        action->step(dt);
        // The step may have removed this very action, which stops it; the dead check keeps stop()
        // from being called a second time.
        if (!_entries[i].dead && action->isDone()) {
            action->stop();
            _entries[i].dead = true;
        }
    }
    // Must be cleared before the sweep below, which otherwise returns at once.
    _updating = false;
    for (const Entry& e : _pending) _entries.push_back(e);
    _pending.clear();
    sweep();
}

bool ActionManager::finishEndingActions(int maxPasses) {
    // Long enough to end any single action at once; an endless one loops a few times meanwhile.
    constexpr float kLongStep = 10.0f;
    // Several passes are needed because an action started by a call-back waits in _pending and
    // gets its first step in the next pass.
    for (int pass = 0; pass < maxPasses; ++pass) {
        bool ending = false;
        for (const auto& list : {&_entries, &_pending})
            for (const Entry& e : *list)
                if (!e.dead && !isPaused(e.target) && !e.action->isEndless()) ending = true;
        if (!ending) return true;
        update(kLongStep);
    }
    return false;
}

void ActionManager::sweep() {
    if (_updating || _sweeping) return;
    _sweeping = true;
    for (;;) {
        size_t kept = 0;
        for (size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].dead) {
                _graveyard.push_back(_entries[i]);
            } else {
                // Closes the gaps in order: with A, dead B, C, A stays at 0, C moves to 1 and the
                // list shrinks to 2.
                _entries[kept++] = _entries[i];
            }
        }
        _entries.resize(kept);
        if (_graveyard.empty()) break;
        // Releasing may destroy a node, whose destructor comes back here; it finds nothing to do.
        _releasing.swap(_graveyard);
        for (const Entry& e : _releasing) {
            e.action->release();
            e.target->release();
        }
        _releasing.clear();
    }
    // Reached only after a round that found no dead entries, so entries killed by the releases
    // above are collected by another turn of the loop, not by a nested sweep.
    _sweeping = false;
}

}  // namespace vela
