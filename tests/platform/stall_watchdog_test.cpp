// The watchdog fires on a stall: no progress for its limit of the watched thread's running time
// while the driver is not held up by its own reading or writing. A long run that keeps making
// progress is left alone, and so is a thread that does not run.
#include "platform/script/stall_watchdog.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vk {
namespace {

using namespace std::chrono_literals;

// Watches the thread that makes it, as the driver watches the program's.
struct Watched {
    explicit Watched(std::chrono::milliseconds limit) : watchdog(limit, fire, &fired) {}

    static void fire(void* flag) { static_cast<std::atomic<bool>*>(flag)->store(true); }

    // Runs on, without taking input, until the watchdog fires or `patience` has passed.
    bool firesWithin(std::chrono::milliseconds patience) const {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (!fired && std::chrono::steady_clock::now() < end) {
        }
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
    while (std::chrono::steady_clock::now() < end) w.watchdog.noteProgress();
    EXPECT_FALSE(w.fired);
    EXPECT_TRUE(w.firesWithin(10s));
}

TEST(StallWatchdog, TheDriversOwnReadingAndWritingIsNoStall) {
    Watched w(200ms);
    {
        const StallWatchdog::Hold hold(w.watchdog);
        EXPECT_FALSE(w.firesWithin(600ms));
    }
    EXPECT_TRUE(w.firesWithin(10s));
}

// A loaded machine keeps the program's thread from running; that time is not the program's.
TEST(StallWatchdog, TimeTheWatchedThreadDoesNotRunIsNoStall) {
    Watched w(100ms);
    std::this_thread::sleep_for(600ms);
    EXPECT_FALSE(w.fired);
    EXPECT_TRUE(w.firesWithin(10s));
}

}  // namespace
}  // namespace vk
