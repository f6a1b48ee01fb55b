#pragma once
// The processor time one thread has used. A program that runs on without waiting for input uses
// it as fast as the wall clock, while a loaded or stopped machine, which only keeps the thread
// from running, adds none: a time out measured with it does not depend on the load.
#include <time.h>

#include <chrono>

namespace vk {

class ThreadRunningTime {
  public:
    // Of the calling thread; where the platform has no processor time per thread, the wall
    // clock's time.
    ThreadRunningTime();

    // Reading the processor time is a system call, too slow for every key, so the reading is
    // renewed once `refreshInterval` of wall time has passed, and in between the thread is taken
    // to have run all the time: the time read is at most the interval ahead of the processor
    // time, and not behind it. For the thread that made it.
    std::chrono::nanoseconds operator()();

    // The processor time as the system has it; from any thread.
    std::chrono::nanoseconds exact() const;

    static constexpr std::chrono::milliseconds refreshInterval{10};

  private:
    clockid_t clock_;
    std::chrono::nanoseconds read_{};
    std::chrono::steady_clock::time_point readAt_{};
    bool everRead_ = false;
};

}  // namespace vk
