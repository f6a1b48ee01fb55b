#include "platform/script/stall_watchdog.hpp"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>

namespace vk {

#ifndef __EMSCRIPTEN__
namespace {

// A real-time signal: queued per timer, and carrying the timer's watchdog in its value.
int tickSignal() {
    return SIGRTMIN;
}

}  // namespace
#endif

StallWatchdog::StallWatchdog(std::chrono::milliseconds limit, Fire fire, void* context)
    : limitNs_(std::chrono::nanoseconds(limit).count()),
      fire_(fire),
      context_(context),
      lastProgressNs_(runningTime_().count()) {
#ifndef __EMSCRIPTEN__  // the WebAssembly runtime has no processor-time timers
    clockid_t clock{};
    if (pthread_getcpuclockid(pthread_self(), &clock) != 0) return;

    struct sigaction action {};
    action.sa_sigaction = onTick;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(tickSignal(), &action, nullptr) != 0) return;

    sigevent event{};
    event.sigev_signo = tickSignal();
    event.sigev_value.sival_ptr = this;
#ifdef SIGEV_THREAD_ID
    event.sigev_notify = SIGEV_THREAD_ID;
#ifdef sigev_notify_thread_id
    event.sigev_notify_thread_id = gettid();
#else
    event._sigev_un._tid = gettid();  // glibc before 2.35 names the field only this way
#endif
#else
    event.sigev_notify = SIGEV_SIGNAL;
#endif
    if (timer_create(clock, &event, &timer_) != 0) return;
    armed_ = true;

    // Looks a few times per limit, so a stall is seen soon after it reaches the limit.
    const auto interval = std::max<std::int64_t>(1'000'000, limitNs_ / 8);
    itimerspec every{};
    every.it_interval.tv_sec = static_cast<time_t>(interval / 1'000'000'000);
    every.it_interval.tv_nsec = static_cast<long>(interval % 1'000'000'000);
    every.it_value = every.it_interval;
    timer_settime(timer_, 0, &every, nullptr);
#endif
}

// The timer ticks on the watched thread's processor time and signals that thread, so a tick
// generated before the delete has been taken by the time the delete returns.
StallWatchdog::~StallWatchdog() {
#ifndef __EMSCRIPTEN__
    if (armed_) timer_delete(timer_);
#endif
}

void StallWatchdog::noteProgress() {
    lastProgressNs_.store(runningTime_().count(), std::memory_order_relaxed);
}

StallWatchdog::Hold::Hold(StallWatchdog& watchdog) : watchdog_(watchdog) {
    watchdog_.holds_.fetch_add(1, std::memory_order_relaxed);
}

StallWatchdog::Hold::~Hold() {
    watchdog_.noteProgress();
    watchdog_.holds_.fetch_sub(1, std::memory_order_relaxed);
}

void StallWatchdog::onTick(int, siginfo_t* info, void*) {
    // Only the watchdog's own timer carries a watchdog; any other such signal is passed over.
    if (info == nullptr || info->si_code != SI_TIMER || info->si_value.sival_ptr == nullptr) return;
    static_cast<StallWatchdog*>(info->si_value.sival_ptr)->check();
}

void StallWatchdog::check() {
    if (holds_.load(std::memory_order_relaxed) > 0 || fired_.load(std::memory_order_relaxed)) {
        return;
    }
    if (runningTime_.exact().count() - lastProgressNs_.load(std::memory_order_relaxed) > limitNs_) {
        fired_.store(true, std::memory_order_relaxed);
#ifndef __EMSCRIPTEN__
        const itimerspec stop{};
        timer_settime(timer_, 0, &stop, nullptr);
#endif
        fire_(context_);
    }
}

}  // namespace vk
