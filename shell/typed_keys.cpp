/*
 * Queues typed keys and holds back those that came after a pending break, pause or close. The push
 * methods fix the number of keys ahead of the first interrupt, take counts it down, and the limit
 * goes once no interrupt is pending.
 */
#include "shell/typed_keys.hpp"

#include <utility>

namespace vk {

void TypedKeys::push(std::string key) {
    if (keys_.size() < capacity) {
        keys_.push_back(std::move(key));
    } else {
        overflowed_ = true;
    }
}

bool TypedKeys::takeOverflow() {
    if (!overflowed_ || overflowReported_) return false;
    overflowReported_ = true;
    return true;
}

void TypedKeys::pushBreak() {
    noteInterrupt();
    breakPending_ = true;
}

void TypedKeys::pushPause() {
    noteInterrupt();
    pausePending_ = true;
}

void TypedKeys::pushClose() {
    noteInterrupt();
    closeRequested_ = true;
}

std::string TypedKeys::take() {
    // With a, b, break, c pushed the count is 2: a and b are given, then "" until takeBreak lifts
    // the limit and c can follow.
    if (keys_.empty() || keysBeforeInterrupt_ == 0u) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    if (keysBeforeInterrupt_) --*keysBeforeInterrupt_;
    if (keys_.empty()) overflowed_ = overflowReported_ = false;
    return key;
}

bool TypedKeys::takeBreak() {
    if (closeRequested_) return true;
    if (!breakPending_) return false;
    breakPending_ = false;
    keyboardBreakTaken_ = true;
    endInterruptIfDone();
    return true;
}

bool TypedKeys::takePause() {
    if (!pausePending_) return false;
    pausePending_ = false;
    endInterruptIfDone();
    return true;
}

void TypedKeys::discard() {
    keys_.clear();
    overflowed_ = overflowReported_ = false;
    // Keys pushed from now on still stand behind the interrupt.
    if (keysBeforeInterrupt_) keysBeforeInterrupt_ = 0;
}

void TypedKeys::noteInterrupt() {
    // A second interrupt keeps the count of the first.
    if (!keysBeforeInterrupt_) keysBeforeInterrupt_ = keys_.size();
}

void TypedKeys::endInterruptIfDone() {
    if (!interruptPending()) keysBeforeInterrupt_.reset();
}

}  // namespace vk
