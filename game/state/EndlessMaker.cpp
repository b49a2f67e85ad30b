#include "game/state/EndlessMaker.h"

#include <chrono>

EndlessMaker::~EndlessMaker() {
    stop();
}

void EndlessMaker::stop() {
#ifndef LANES_NO_THREADS
    // The generator cannot be cut short; a level takes milliseconds, so wait for it.
    if (worker_.joinable()) worker_.join();
#endif
    generator_.reset();
    finished_ = false;
    number_ = 0;
}

void EndlessMaker::prepare(int n) {
    if (n < 1) n = 1;
    if (number_ == n) return;
    stop();
    number_ = n;
    generator_ = std::make_unique<EndlessGenerator>(n);
#ifndef LANES_NO_THREADS
    EndlessGenerator* generator = generator_.get();
    worker_ = std::thread([this, generator] {
        while (!generator->step()) {
        }
        finished_.store(true, std::memory_order_release);
    });
#endif
}

bool EndlessMaker::ready(int n, double sliceSeconds) {
    prepare(n);
#ifdef LANES_NO_THREADS
    if (!finished_) {
        const auto start = std::chrono::steady_clock::now();
        while (!generator_->step()) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            if (spent.count() >= sliceSeconds) return false;
        }
        finished_ = true;
    }
    return true;
#else
    // take() waits for the worker, which has had the time of a whole sequence or more: asking
    // for it never takes frames, so the frames a scene runs do not depend on the machine.
    (void)sliceSeconds;
    return true;
#endif
}

Level EndlessMaker::take(int n) {
    prepare(n);
#ifndef LANES_NO_THREADS
    if (worker_.joinable()) worker_.join();
#else
    while (!generator_->step()) {
    }
#endif
    finished_ = true;
    return generator_->level();
}
