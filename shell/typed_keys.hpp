#pragma once
// The keys a front end has read and the program has not yet taken, with the user break, pause
// and window close that arrive among them. While one of those is pending only the keys typed
// before it may be taken: those typed after it belong to the pause or are discarded.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace vk {

class TypedKeys {
  public:
    // How many keys wait at most: a paste of a few KB. A PC's keyboard buffer held 15.
    static constexpr std::size_t capacity = 4096;

    // Queues a key, or drops it when capacity keys wait already.
    void push(std::string key);
    void pushBreak();
    void pushPause();
    void pushClose();

    bool empty() const { return keys_.empty(); }
    // A break, pause or close waits to be taken.
    bool interruptPending() const { return breakPending_ || pausePending_ || closeRequested_; }
    bool closeRequested() const { return closeRequested_; }
    // True once Ctrl+Break or Ctrl+C has been taken as the user break.
    bool keyboardBreakTaken() const { return keyboardBreakTaken_; }

    // True once for the first key dropped since the queue was last empty: the front end
    // beeps once for a paste that overflows.
    bool takeOverflow();

    // The next key that may be taken, or "" when there is none.
    std::string take();
    // A close keeps answering the break until the program has ended.
    bool takeBreak();
    bool takePause();
    void discard();

  private:
    void noteInterrupt();
    void endInterruptIfDone();

    std::deque<std::string> keys_;
    bool overflowed_ = false;        // a key was dropped since the queue was last empty
    bool overflowReported_ = false;  // and takeOverflow said so
    bool breakPending_ = false;
    bool keyboardBreakTaken_ = false;
    bool pausePending_ = false;
    bool closeRequested_ = false;
    // While an interrupt is pending: how many of the queued keys were typed before it.
    std::optional<std::size_t> keysBeforeInterrupt_;
};

}  // namespace vk
