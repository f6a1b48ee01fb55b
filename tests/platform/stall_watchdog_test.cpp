// The watchdog fires on a stall: no progress for its limit while the driver is not held up by
// its own reading or writing. A long run that keeps making progress is left alone.
#include "platform/script/stall_watchdog.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vk {
namespace {

using namespace std::chrono_literals;

struct Watched {
    explicit Watched(std::chrono::milliseconds limit) : watchdog(limit, [this] { fired = true; }) {}

    // Waits up to `patience` for the watchdog to fire.
    bool firesWithin(std::chrono::milliseconds patience) const {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (!fired && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
        return fired;
    }

    std::atomic<bool> fired{false};
    StallWatchdog watchdog;
};

TEST(StallWatchdog, FiresWhenNothingIsNotedForItsLimit) {
    Watched w(50ms);
    EXPECT_TRUE(w.firesWithin(10s));
}

TEST(StallWatchdog, ProgressKeepsItQuietForAnyLengthOfRun) {
    Watched w(300ms);
    const auto end = std::chrono::steady_clock::now() + 1200ms;
    while (std::chrono::steady_clock::now() < end) {
        w.watchdog.noteProgress();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FALSE(w.fired);
    EXPECT_TRUE(w.firesWithin(10s));
}

TEST(StallWatchdog, TheDriversOwnReadingAndWritingIsNoStall) {
    Watched w(200ms);
    {
        const StallWatchdog::Hold hold(w.watchdog);
        std::this_thread::sleep_for(600ms);
    }
    EXPECT_FALSE(w.fired);
    EXPECT_TRUE(w.firesWithin(10s));
}

}  // namespace
}  // namespace vk
