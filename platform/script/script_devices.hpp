#pragma once
// The scripted platform: plays a key script as keys, user breaks and pointer changes, and takes
// the shots it asks for.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "console/devices.hpp"
#include "platform/script/script_parser.hpp"
#include "platform/script/script_runner.hpp"
#include "platform/script/thread_running_time.hpp"

namespace vk {

// Keys and pauses typed ahead that are read from the script and queued; the rest of the script
// waits until the program takes some. Only a wait that takes none of them lets more in.
inline constexpr std::size_t typedAheadLimit = std::size_t{1} << 20;

// How far apart the clock readings for the time out are kept, and the most device calls between
// two of them.
inline constexpr std::chrono::microseconds readingSpacing{500};
inline constexpr int maxReadingStride = 64;

// Thrown from a device call to end the program: at the end of the script, or on a time out.
// It is neither a fault nor a user break, so it passes through the whole program.
struct ScriptStop {};

class ScriptDevices final : public Devices {
  public:
    // The time the program has run: by default the processor time of the thread that makes the
    // devices, which is the thread that plays the program, so that a program kept waiting by a
    // loaded machine does not time out.
    using Clock = std::function<std::chrono::nanoseconds()>;

    ScriptDevices(KeyScriptReader script, const ScriptOptions& options, ShotTaken taken,
                  Clock clock = ThreadRunningTime());

    std::string takeKey() override;
    bool takeBreak() override;
    bool takePause() override;
    void discardKeys() override;

    int pointerReset() override;
    void pointerShow() override;
    void pointerHide() override;
    PointerReading pointerRead() override;

    void beep() override;
    void idle(const TextScreen& screen) override;

    // The program has left with `status`, or was stopped (none): takes the shots still due.
    void programLeft(const TextScreen& screen, std::optional<int> status);

    long beeps() const { return beeps_; }

    // Delivers what a wait delivers first; true when the script has nothing left to deliver, so
    // that a wait now is where the shot "end" is taken.
    bool scriptPlayed();

  private:
    enum class Stop { none, endOfScript, timeout };

    // The next event not yet delivered, read from the script when it is first needed; none at
    // the end of the script.
    const ScriptEvent* upcoming();
    void passUpcoming() { upcoming_.reset(); }
    bool upcomingIs(ScriptEventKind kind);
    // A shot, or a pointer change with a pointer driver: what keys are not delivered past.
    bool holdsBack(const ScriptEvent& event) const;
    // Delivers keys, breaks and pauses up to the next pointer change or shot, while fewer than
    // `limit` keys and pauses are queued.
    void deliverKeys(std::size_t limit);
    void applyPointerChange();
    // Takes the queued key at `index`; keys behind it move up, also for pending pauses.
    std::string takeQueuedKey(std::size_t index);
    void takeShot(const std::string& name, const TextScreen& screen, const std::string& state,
                  std::optional<int> status);
    // The time out is checked at every device call, but the clock, which costs a call into
    // JavaScript in the Node build, is read only every `readingStride_` calls: the stride doubles,
    // up to `maxReadingStride`, while readings come less than half `readingSpacing` apart, and
    // halves when they come further apart than that.
    // Progress is stamped at the reading after it, or at once while every call reads the clock.
    // A time out never comes early; while the program keeps its pace it comes at most about two
    // spacings late, and where the calls slow down suddenly, at most `maxReadingStride` of the
    // slower calls late.
    void checkTime();
    void readClock();
    void noteProgress();
    [[noreturn]] void stop(Stop reason);

    KeyScriptReader script_;
    std::optional<ScriptEvent> upcoming_;
    bool pointer_;
    std::chrono::duration<double> timeout_;
    ShotTaken taken_;
    Clock clock_;
    std::function<void()> progressNoted_;

    // Queued keys: an ordinary code, or 256 + the scan code of an extended key.
    std::deque<std::uint16_t> keys_;
    int breaks_ = 0;
    // For each Pause not yet noticed: how many queued keys were typed before it.
    std::deque<std::size_t> pauses_;
    // While a noticed Pause lasts: the queued keys typed before it, which it does not take.
    std::optional<std::size_t> keysBeforePause_;
    PointerReading reading_;
    long beeps_ = 0;
    Stop stop_ = Stop::none;
    std::chrono::nanoseconds lastProgress_{};
    bool progressUnstamped_ = false;
    std::chrono::nanoseconds lastReading_{};
    int readingStride_ = 1;
    int callsToReading_ = 1;
};

}  // namespace vk
