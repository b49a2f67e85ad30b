// Time-driven callbacks. The director advances the scheduler once per frame by the
// frame's delta times the time scale; everything timed (actions included) hangs off it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vela {

class Ref;

class Scheduler {
  public:
    using Callback = std::function<void(float dt)>;

    // Higher-priority work that the scheduler runs first each frame (the action manager).
    static constexpr int PRIORITY_SYSTEM = -1000;

    // Calls `callback(dt)` every frame, in ascending priority, for `target` (a key; not retained).
    void scheduleUpdate(void* target, int priority, Callback callback);
    void unscheduleUpdate(void* target);

    // Calls `callback` every `interval` seconds (0: every frame), `repeat` extra times after the
    // first (REPEAT_FOREVER for no end), the first call `delay` seconds from now. A timer with
    // the same target and key replaces the earlier one.
    static constexpr unsigned REPEAT_FOREVER = ~0u;
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    void unscheduleAllForTarget(void* target);
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Advances by dt (already in seconds, before the time scale is applied).
    // Work added or removed from inside a callback takes effect safely: added work first
    // runs on the next update, removed work does not run again.
    void update(float dt);

    // Whether an update other than `except`'s, or a timer due every frame, runs on the next update.
    bool hasWorkEveryFrame(const void* except) const;
    // Seconds (before the time scale) until the next timer comes due; infinity when none waits.
    double getSecondsToNextTimer() const;

  private:
    struct Update {
        void* target;
        int priority;
        Callback callback;
        bool paused;
        bool dead;
    };
    struct Timer {
        void* target;
        std::string key;
        Callback callback;
        double interval;
        double elapsed;  // time since the last call (or since scheduling, counting the delay)
        double delay;
        unsigned repeat;  // calls still to make after the first, or REPEAT_FOREVER
        bool delayDone;
        bool paused;
        bool dead;
    };
    void sweep();

    std::vector<Update> _updates;
    std::vector<Timer> _timers;
    std::vector<void*> _pausedTargets;
    float _timeScale = 1.0f;
    int _updating = 0;
    bool _needsSweep = false;
    std::vector<Update> _pendingUpdates;
    std::vector<Timer> _pendingTimers;
};

}  // namespace vela
