#include "game/state/EndlessMaker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

bool same(const Level& a, const Level& b) {
    return std::memcmp(&a, &b, sizeof(Level)) == 0;
}

TEST(EndlessMaker, MakesTheLevelOfItsNumberAheadAndOnDemand) {
    EndlessMaker maker;
    maker.prepare(3);
    // Ready as a scene asks, frame by frame (at once with a worker thread).
    bool ready = false;
    for (int frame = 0; frame < 600 && !ready; ++frame) {
        ready = maker.ready(3);
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(ready);
    EXPECT_TRUE(same(maker.take(3), endlessLevel(3)));
    // Another number drops the one made; take() makes it at once when asked before it is ready.
    EXPECT_TRUE(same(maker.take(4), endlessLevel(4)));
    EXPECT_TRUE(same(maker.take(4), endlessLevel(4)));
    maker.prepare(9);
    maker.prepare(10);  // the first in the making is dropped
    EXPECT_TRUE(same(maker.take(10), endlessLevel(10)));
}

TEST(EndlessMaker, DroppedWhileMakingWithoutHarm) {
    // Destroyed with a level in the making: it waits for it, and nothing is left running.
    for (int n = 1; n <= 3; ++n) {
        EndlessMaker maker;
        maker.prepare(n);
    }
}

}  // namespace
