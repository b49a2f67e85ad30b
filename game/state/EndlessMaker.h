// Makes the next endless level while the player watches something else (the finish sequence,
// the level selection), so that no frame waits for the solver. Natively on a worker thread; in
// a build without threads (the browser) in slices of a few milliseconds, one per call of
// ready(), which the waiting scene makes once a frame, and goes on once it says so.
//
//     maker.prepare(n);                   // as soon as level n may be wanted
//     ...each frame: if (maker.ready(n)) { level = maker.take(n); ... }
//
// One level at a time; asking for another drops the one in the making. Main thread only.
#pragma once

#include <atomic>
#include <memory>

#include "game/board/EndlessLevels.h"
#include "game/board/Level.h"

#ifndef LANES_NO_THREADS
#include <thread>
#endif

class EndlessMaker {
  public:
    EndlessMaker() = default;
    ~EndlessMaker();
    EndlessMaker(const EndlessMaker&) = delete;
    EndlessMaker& operator=(const EndlessMaker&) = delete;

    // Starts making level n, unless it is made or being made.
    void prepare(int n);
    // Level n may be taken without holding up a frame for long. With a worker thread, always (the
    // worker has had the time since prepare(), and take() waits out the rest); without, once
    // made, spending up to `sliceSeconds` of this frame making it first.
    bool ready(int n, double sliceSeconds = 0.008);
    // Level n, made now if need be (waiting for the worker, or making it at once).
    Level take(int n);

  private:
    void stop();

    int number_ = 0;  // the level made or being made; 0 for none
    std::unique_ptr<EndlessGenerator> generator_;
    std::atomic<bool> finished_{false};
#ifndef LANES_NO_THREADS
    std::thread worker_;
#endif
};
