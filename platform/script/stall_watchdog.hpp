#pragma once
// A watch on the program's thread from a thread of its own: it fires when the program has taken
// no input for a given time, which the scripted devices cannot see when the program stops
// calling them at all. The time is the processor time of the thread that makes the watchdog
// (the program's), so a loaded machine that keeps that thread from running is no stall. Time
// the driver spends on its own reading and writing does not count. Without threads (a
// WebAssembly build without them) it watches nothing.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/script/thread_running_time.hpp"

namespace vk {

class StallWatchdog {
  public:
    using Fire = std::function<void()>;

    // `fire` runs on the watchdog's thread, at most once.
    StallWatchdog(std::chrono::milliseconds limit, Fire fire);
    ~StallWatchdog();
    StallWatchdog(const StallWatchdog&) = delete;
    StallWatchdog& operator=(const StallWatchdog&) = delete;

    // The program took input. Cheap: called for every key; does nothing when nothing watches.
    void noteProgress();

    // While a Hold lives the driver waits on its own reading or writing: no stall is counted,
    // and the time starts again when it ends.
    class Hold {
      public:
        explicit Hold(StallWatchdog& watchdog);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        StallWatchdog& watchdog_;
    };

  private:
    void watch();

    const std::chrono::milliseconds limit_;
    Fire fire_;
    // Read for a note on the watched thread, exactly on the watchdog's own: a note is never
    // behind, so the stall is never taken for longer than it is.
    ThreadRunningTime runningTime_;
    std::atomic<std::int64_t> lastProgressNs_;
    std::atomic<int> holds_{0};
    std::mutex mutex_;
    std::condition_variable doneChanged_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace vk
