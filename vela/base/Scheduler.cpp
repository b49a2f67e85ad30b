/*
 * Runs the per-frame updates in priority order, then the timers, all on scaled time. Neither list
 * may move its entries while callbacks run, so during an update a removal only marks an entry dead
 * and an addition waits in a pending list; once the outermost update finishes, dead entries are
 * swept out and pending ones merged in. Targets are bare pointers compared as keys and never
 * dereferenced, so nothing here notices when a target is destroyed.
 */
#include "vela/base/Scheduler.h"

#include <algorithm>
#include <limits>

namespace vela {

namespace {
// Elapsed time is a sum of float steps and can land just short of the due time; this tolerance
// lets the timer fire in that frame instead of one frame later.
constexpr double kEpsilon = 1e-5;

// Time a timer waits between calls: its delay before the first call, its interval after.
template <typename Timer>
double dueOf(const Timer& t) {
    // Without a delay the first call waits a whole interval: delay 0 and interval 2 first fire at
    // 2 s, delay 5 and interval 2 at 5 s and then 7 s.
    return t.delayDone ? t.interval : (t.delay > 0.0 ? t.delay : t.interval);
}
}  // namespace

void Scheduler::scheduleUpdate(void* target, int priority, Callback callback) {
    unscheduleUpdate(target);
    Update entry{target, priority, std::move(callback), isTargetPaused(target), false};
    if (_updating) {
        _pendingUpdates.push_back(std::move(entry));
        return;
    }
    // upper_bound puts the entry behind those of equal priority, so equals run in the order they
    // were scheduled. The search relies on the list staying sorted.
    auto at = std::upper_bound(_updates.begin(), _updates.end(), priority,
                               [](int p, const Update& u) { return p < u.priority; });
    _updates.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& u : _updates) {
        if (u.target == target && !u.dead) {
            u.dead = true;
            _needsSweep = true;
        }
    }
    _pendingUpdates.erase(std::remove_if(_pendingUpdates.begin(), _pendingUpdates.end(),
                                         [target](const Update& u) { return u.target == target; }),
                          _pendingUpdates.end());
    if (!_updating) sweep();
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    unschedule(key, target);
    Timer timer{target,
                key,
                std::move(callback),
                std::max(0.0f, interval),
                0.0,
                std::max(0.0f, delay),
                repeat,
                false,
                paused || isTargetPaused(target),
                false};
    if (_updating) {
        _pendingTimers.push_back(std::move(timer));
    } else {
        _timers.push_back(std::move(timer));
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : _timers) {
        if (t.target == target && t.key == key && !t.dead) {
            t.dead = true;
            _needsSweep = true;
        }
    }
    // Pending timers can be erased outright even during an update, because the running loops never
    // walk that list.
    _pendingTimers.erase(std::remove_if(_pendingTimers.begin(), _pendingTimers.end(),
                                        [&](const Timer& t) { return t.target == target && t.key == key; }),
                         _pendingTimers.end());
    if (!_updating) sweep();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    for (const auto& t : _timers)
        if (t.target == target && t.key == key && !t.dead) return true;
    for (const auto& t : _pendingTimers)
        if (t.target == target && t.key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // The pause mark goes too; otherwise a new object at the same address would have its work
    // start paused.
    _pausedTargets.erase(std::remove(_pausedTargets.begin(), _pausedTargets.end(), target),
                         _pausedTargets.end());
    unscheduleUpdate(target);
    for (auto& t : _timers) {
        if (t.target == target && !t.dead) {
            t.dead = true;
            _needsSweep = true;
        }
    }
    _pendingTimers.erase(std::remove_if(_pendingTimers.begin(), _pendingTimers.end(),
                                        [&](const Timer& t) { return t.target == target; }),
                         _pendingTimers.end());
    if (!_updating) sweep();
}

// The target is remembered as well as its entries marked, so work scheduled for it later also
// starts paused. A paused timer gathers no elapsed time and resumes where it stopped.
void Scheduler::pauseTarget(void* target) {
    if (!isTargetPaused(target)) _pausedTargets.push_back(target);
    for (auto& u : _updates)
        if (u.target == target) u.paused = true;
    for (auto& u : _pendingUpdates)
        if (u.target == target) u.paused = true;
    for (auto& t : _timers)
        if (t.target == target) t.paused = true;
    for (auto& t : _pendingTimers)
        if (t.target == target) t.paused = true;
}

// Clears the flag on each of the target's timers, including one that was scheduled with paused set
// and never went through pauseTarget.
void Scheduler::resumeTarget(void* target) {
    _pausedTargets.erase(std::remove(_pausedTargets.begin(), _pausedTargets.end(), target),
                         _pausedTargets.end());
    for (auto& u : _updates)
        if (u.target == target) u.paused = false;
    for (auto& u : _pendingUpdates)
        if (u.target == target) u.paused = false;
    for (auto& t : _timers)
        if (t.target == target) t.paused = false;
    for (auto& t : _pendingTimers)
        if (t.target == target) t.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    return std::find(_pausedTargets.begin(), _pausedTargets.end(), target) != _pausedTargets.end();
}

void Scheduler::update(float rawDt) {
    const float dt = rawDt * _timeScale;
    ++_updating;
    // Index loops: callbacks may mark entries dead but never reallocate these vectors.
    for (size_t i = 0; i < _updates.size(); ++i) {
        Update& u = _updates[i];
        if (!u.dead && !u.paused) u.callback(dt);
    }
    for (size_t i = 0; i < _timers.size(); ++i) {
        if (_timers[i].dead || _timers[i].paused) continue;
        Timer& t = _timers[i];
        t.elapsed += dt;
        const double due = dueOf(t);
        if (t.elapsed + kEpsilon < due) continue;
        const float since = static_cast<float>(t.elapsed);
        // The excess carries over to keep the rhythm: with interval 1 and steps of 0.4, the call
        // comes at 1.2 and 0.2 is kept. A timer fires at most once per update, and the clamp
        // covers one that fired slightly early within the tolerance.
        t.elapsed = std::max(0.0, t.elapsed - due);
        t.delayDone = true;
        // Tested before the decrement so that repeat counts the extra calls: repeat 2 goes to 1,
        // then 0, and the third call is the last.
        const bool last = t.repeat != REPEAT_FOREVER && t.repeat == 0;
        if (t.repeat != REPEAT_FOREVER && t.repeat > 0) --t.repeat;
        if (last) {
            // Marked before the callback runs, so inside its last call isScheduled is already
            // false and the callback can schedule the same key afresh.
            t.dead = true;
            _needsSweep = true;
        }
        // Entries are only marked dead while updating, so the callback may unschedule itself.
        t.callback(since);
    }
    --_updating;
    if (!_updating) {
        if (_needsSweep) sweep();
        for (auto& u : _pendingUpdates) {
            auto at = std::upper_bound(_updates.begin(), _updates.end(), u.priority,
                                       [](int p, const Update& e) { return p < e.priority; });
            _updates.insert(at, std::move(u));
        }
        _pendingUpdates.clear();
        // These join with elapsed still at 0, so the step just finished does not count towards
        // their first call.
        for (auto& t : _pendingTimers) _timers.push_back(std::move(t));
        _pendingTimers.clear();
    }
}

bool Scheduler::hasWorkEveryFrame(const void* except) const {
    for (const auto& list : {&_updates, &_pendingUpdates})
        for (const Update& u : *list)
            if (!u.dead && !u.paused && u.target != except) return true;
    // A timer with interval 0 but a delay still running does not count here; getSecondsToNextTimer
    // reports its wait instead.
    for (const auto& list : {&_timers, &_pendingTimers})
        for (const Timer& t : *list)
            if (!t.dead && !t.paused && dueOf(t) <= kEpsilon) return true;
    return false;
}

double Scheduler::getSecondsToNextTimer() const {
    double soonest = std::numeric_limits<double>::infinity();
    // Scaled time stands still or runs backwards here, so no timer comes nearer to being due; this
    // also keeps the division below away from zero.
    if (_timeScale <= 0.0f) return soonest;
    for (const auto& list : {&_timers, &_pendingTimers})
        for (const Timer& t : *list)
            if (!t.dead && !t.paused) soonest = std::min(soonest, std::max(0.0, dueOf(t) - t.elapsed));
    // Converts scaled seconds back to the caller's: 1 s left at scale 2 is 0.5 s away.
    return soonest / _timeScale;
}

void Scheduler::sweep() {
    if (_updating || !_needsSweep) return;
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const Update& u) { return u.dead; }),
                   _updates.end());
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const Timer& t) { return t.dead; }),
                  _timers.end());
    _needsSweep = false;
}

}  // namespace vela
