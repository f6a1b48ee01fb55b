#pragma once
// A watch on the program's thread: it fires when the program has taken no input for a given time,
// which the scripted devices cannot see when the program stops calling them at all. The time is
// the processor time of the thread that makes the watchdog (the program's), so a loaded machine
// that keeps that thread from running is no stall. Time the driver spends on its own reading and
// writing does not count. The watch is a timer on that thread's processor clock whose signal is
// taken on the thread itself, so no second thread has to be started and joined for every run.
// Where there is no such timer (a WebAssembly build) it watches nothing.
#include <signal.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/script/thread_running_time.hpp"

namespace vk {

class StallWatchdog {
  public:
    // Runs in a signal handler on the watched thread, at most once: it may only do what a signal
    // handler may (set an atomic flag, write(), _Exit()).
    using Fire = void (*)(void* context);

    // Watches the calling thread; it must also be the thread that destroys the watchdog.
    StallWatchdog(std::chrono::milliseconds limit, Fire fire, void* context = nullptr);
    ~StallWatchdog();
    StallWatchdog(const StallWatchdog&) = delete;
    StallWatchdog& operator=(const StallWatchdog&) = delete;

    // The program took input. Cheap: called for every key.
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
    static void onTick(int signal, siginfo_t* info, void* unused);
    void check();

    const std::int64_t limitNs_;
    const Fire fire_;
    void* const context_;
    ThreadRunningTime runningTime_;
    std::atomic<std::int64_t> lastProgressNs_;
    std::atomic<int> holds_{0};
    std::atomic<bool> fired_{false};
    [[maybe_unused]] bool armed_ = false;  // the timer code is left out of the WebAssembly build
    [[maybe_unused]] timer_t timer_{};
};

}  // namespace vk
