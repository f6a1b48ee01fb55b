#include "platform/script/script_devices.hpp"

#include <algorithm>
#include <limits>

#include "platform/script/script_shot.hpp"

namespace vk {

namespace {

constexpr int unitsPerCell = 8;
// What a mouse driver's reset answers when it is installed.
constexpr int driverPresent = -1;

constexpr std::size_t noLimit = std::numeric_limits<std::size_t>::max();

constexpr std::uint16_t extendedKey = 256;

std::uint16_t queuedKey(const std::string& key) {
    if (key.size() == 2)
        return static_cast<std::uint16_t>(extendedKey + static_cast<unsigned char>(key[1]));
    return static_cast<unsigned char>(key[0]);
}

std::string keyText(std::uint16_t key) {
    if (key >= extendedKey) return std::string{'\0', static_cast<char>(key - extendedKey)};
    return std::string(1, static_cast<char>(key));
}

}  // namespace

ScriptDevices::ScriptDevices(KeyScriptReader script, const ScriptOptions& options, ShotTaken taken,
                             Clock clock)
    : script_(std::move(script)),
      pointer_(options.pointer),
      timeout_(options.timeoutSeconds),
      taken_(std::move(taken)),
      clock_(std::move(clock)),
      progressNoted_(options.progressNoted) {
    lastReading_ = clock_();
    deliverKeys(typedAheadLimit);
}

const ScriptEvent* ScriptDevices::upcoming() {
    if (!upcoming_) upcoming_ = script_.next();
    return upcoming_ ? &*upcoming_ : nullptr;
}

bool ScriptDevices::holdsBack(const ScriptEvent& event) const {
    return event.kind == ScriptEventKind::shot ||
           (event.kind == ScriptEventKind::pointer && pointer_);
}

bool ScriptDevices::upcomingIs(ScriptEventKind kind) {
    const ScriptEvent* event = upcoming();
    return event && event->kind == kind;
}

void ScriptDevices::noteProgress() {
    if (readingStride_ == 1) {
        lastProgress_ = clock_();
    } else {
        progressUnstamped_ = true;
    }
    if (progressNoted_) progressNoted_();
}

// Reading the script counts as progress once it has been read, so a slow script is not taken
// for a program that stopped.
void ScriptDevices::deliverKeys(std::size_t limit) {
    while (keys_.size() + pauses_.size() < limit) {
        const ScriptEvent* event = upcoming();
        if (!event || holdsBack(*event)) break;
        switch (event->kind) {
            case ScriptEventKind::key:
                keys_.push_back(queuedKey(event->key));
                break;
            case ScriptEventKind::userBreak:
                ++breaks_;
                break;
            case ScriptEventKind::pause:
                pauses_.push_back(keys_.size());
                break;
            case ScriptEventKind::pointer:  // without a pointer driver: passed over
            case ScriptEventKind::shot:
                break;
        }
        passUpcoming();
    }
    noteProgress();
}

void ScriptDevices::applyPointerChange() {
    const ScriptEvent& event = *upcoming();
    if (event.moveTo) {
        reading_.x = (event.moveTo->column - 1) * unitsPerCell;
        reading_.y = (event.moveTo->row - 1) * unitsPerCell;
    }
    reading_.buttons |= event.press;
    if (event.release) reading_.buttons = 0;
    passUpcoming();
    deliverKeys(typedAheadLimit);
}

std::string ScriptDevices::takeKey() {
    checkTime();
    if (!keysBeforePause_) return keys_.empty() ? "" : takeQueuedKey(0);
    // A Pause ends on a key typed after it; the keys typed ahead of it stay queued.
    const std::size_t index = *keysBeforePause_;
    if (keys_.size() <= index) return "";
    keysBeforePause_.reset();
    return takeQueuedKey(index);
}

std::string ScriptDevices::takeQueuedKey(std::size_t index) {
    std::string key = keyText(keys_[index]);
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t& before : pauses_) {
        if (before > index) --before;
    }
    deliverKeys(typedAheadLimit);
    return key;
}

bool ScriptDevices::takeBreak() {
    checkTime();
    if (breaks_ == 0) return false;
    --breaks_;
    return true;
}

bool ScriptDevices::takePause() {
    checkTime();
    if (pauses_.empty()) return false;
    keysBeforePause_ = pauses_.front();
    pauses_.pop_front();
    return true;
}

void ScriptDevices::discardKeys() {
    keys_.clear();
    for (std::size_t& before : pauses_) before = 0;
    if (keysBeforePause_) keysBeforePause_ = 0;
    // The keys still waiting in the script behind the queue were typed ahead too.
    for (const ScriptEvent* event = upcoming(); event && !holdsBack(*event); event = upcoming()) {
        if (event->kind == ScriptEventKind::userBreak) ++breaks_;
        if (event->kind == ScriptEventKind::pause) pauses_.push_back(0);
        passUpcoming();
    }
}

int ScriptDevices::pointerReset() {
    checkTime();
    return pointer_ ? driverPresent : 0;
}

// A scripted pointer has nothing to show; the services only count as steps of the program.
void ScriptDevices::pointerShow() {
    checkTime();
}

void ScriptDevices::pointerHide() {
    checkTime();
}

PointerReading ScriptDevices::pointerRead() {
    checkTime();
    if (!pointer_) return {};
    // A pointer change waits until the keys typed before it have been taken.
    if (keys_.empty() && breaks_ == 0 && pauses_.empty() && upcomingIs(ScriptEventKind::pointer)) {
        applyPointerChange();
    }
    return reading_;
}

void ScriptDevices::beep() {
    checkTime();
    ++beeps_;
}

void ScriptDevices::idle(const TextScreen& screen) {
    if (stop_ != Stop::none) throw ScriptStop{};
    // A wait that takes none of the queued keys sees what comes after them.
    deliverKeys(noLimit);
    if (upcomingIs(ScriptEventKind::pointer)) {
        // A wait that does not take the waiting keys still sees the pointer change.
        applyPointerChange();
        return;
    }
    const ScriptEvent* event = upcoming();
    if (!event) {
        takeShot("end", screen, "running", std::nullopt);
        stop(Stop::endOfScript);
    }
    if (event->kind == ScriptEventKind::shot) {
        takeShot(event->shotName, screen, "running", std::nullopt);
        passUpcoming();
    }
    deliverKeys(typedAheadLimit);
}

bool ScriptDevices::scriptPlayed() {
    deliverKeys(noLimit);
    return upcoming() == nullptr;
}

void ScriptDevices::programLeft(const TextScreen& screen, std::optional<int> status) {
    if (stop_ == Stop::endOfScript) return;
    if (stop_ == Stop::timeout) {
        std::string name = "end";
        for (const ScriptEvent* event = upcoming(); event; passUpcoming(), event = upcoming()) {
            if (event->kind == ScriptEventKind::shot) {
                name = event->shotName;
                break;
            }
        }
        takeShot(name, screen, "timeout", std::nullopt);
        return;
    }
    if (!status) return;
    for (const ScriptEvent* event = upcoming(); event; passUpcoming(), event = upcoming()) {
        if (event->kind == ScriptEventKind::shot) {
            takeShot(event->shotName, screen, "exited", status);
        }
    }
    takeShot("end", screen, "exited", status);
}

void ScriptDevices::takeShot(const std::string& name, const TextScreen& screen,
                             const std::string& state, std::optional<int> status) {
    taken_(captureShot(screen, name, state, status, beeps_), screen);
}

void ScriptDevices::checkTime() {
    if (stop_ != Stop::none) throw ScriptStop{};
    if (--callsToReading_ > 0) return;
    readClock();
    if (lastReading_ - lastProgress_ > timeout_) stop(Stop::timeout);
}

void ScriptDevices::readClock() {
    const std::chrono::nanoseconds now = clock_();
    if (progressUnstamped_) {
        lastProgress_ = now;
        progressUnstamped_ = false;
    }
    const std::chrono::nanoseconds sinceReading = now - lastReading_;
    lastReading_ = now;
    if (sinceReading < readingSpacing / 2) {
        readingStride_ = std::min(readingStride_ * 2, maxReadingStride);
    } else if (sinceReading > readingSpacing) {
        readingStride_ = std::max(readingStride_ / 2, 1);
    }
    callsToReading_ = readingStride_;
}

void ScriptDevices::stop(Stop reason) {
    stop_ = reason;
    throw ScriptStop{};
}

}  // namespace vk
