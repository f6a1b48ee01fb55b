#include "platform/script/stall_watchdog.hpp"

#include <algorithm>
#include <system_error>

namespace vk {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool haveThreads = false;
#else
constexpr bool haveThreads = true;
#endif

}  // namespace

StallWatchdog::StallWatchdog(std::chrono::milliseconds limit, Fire fire)
    : limit_(limit), fire_(std::move(fire)), lastProgressNs_(runningTime_().count()) {
    if (!haveThreads) return;
    try {
        thread_ = std::thread([this] { watch(); });
    } catch (const std::system_error&) {
        // No thread to watch from: the devices' own time out still holds.
    }
}

StallWatchdog::~StallWatchdog() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    doneChanged_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void StallWatchdog::noteProgress() {
    // Without a watching thread nothing reads the note; the clock would be read for nothing.
    if (!thread_.joinable()) return;
    lastProgressNs_.store(runningTime_().count(), std::memory_order_relaxed);
}

StallWatchdog::Hold::Hold(StallWatchdog& watchdog) : watchdog_(watchdog) {
    watchdog_.holds_.fetch_add(1, std::memory_order_relaxed);
}

StallWatchdog::Hold::~Hold() {
    watchdog_.noteProgress();
    watchdog_.holds_.fetch_sub(1, std::memory_order_relaxed);
}

// Looks a few times per limit, so a stall is seen soon after it reaches the limit.
void StallWatchdog::watch() {
    const auto interval = std::max(std::chrono::milliseconds(1), limit_ / 8);
    const std::int64_t limitNs = std::chrono::nanoseconds(limit_).count();
    std::unique_lock lock(mutex_);
    while (!doneChanged_.wait_for(lock, interval, [this] { return done_; })) {
        if (holds_.load(std::memory_order_relaxed) > 0) continue;
        if (runningTime_.exact().count() - lastProgressNs_.load(std::memory_order_relaxed) >
            limitNs) {
            fire_();
            return;
        }
    }
}

}  // namespace vk
