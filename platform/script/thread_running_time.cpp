/*
 * Reads the processor-time clock of the thread that creates the object, and between readings
 * estimates it from the steady clock.
 */
#include "platform/script/thread_running_time.hpp"

#include <pthread.h>

namespace vk {

ThreadRunningTime::ThreadRunningTime() : clock_(CLOCK_MONOTONIC) {
#ifndef __EMSCRIPTEN__  // the WebAssembly runtime keeps no processor time per thread
    clockid_t own{};
    timespec probe{};
    if (pthread_getcpuclockid(pthread_self(), &own) == 0 && clock_gettime(own, &probe) == 0) {
        clock_ = own;
    }
#endif
}

std::chrono::nanoseconds ThreadRunningTime::operator()() {
    const auto now = std::chrono::steady_clock::now();
    const auto sinceRead = now - readAt_;
    // `everRead_` forces a real first reading. An estimate 3 ms after a 500 ms reading is 503 ms;
    // a renewed reading may be lower than the last estimate.
    if (everRead_ && sinceRead < refreshInterval) return read_ + sinceRead;
    read_ = exact();
    readAt_ = now;
    everRead_ = true;
    return read_;
}

std::chrono::nanoseconds ThreadRunningTime::exact() const {
    timespec now{};
    clock_gettime(clock_, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace vk
