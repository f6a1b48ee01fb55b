#include "platform/script/script_devices.hpp"

#include "platform/script/script_shot.hpp"

namespace vk {

namespace {

constexpr int unitsPerCell = 8;
// What a mouse driver's reset answers when it is installed.
constexpr int driverPresent = -1;

}  // namespace

ScriptDevices::ScriptDevices(std::vector<ScriptEvent> events, const ScriptOptions& options,
                             ShotTaken taken, Clock clock)
    : events_(std::move(events)),
      pointer_(options.pointer),
      timeout_(options.timeoutSeconds),
      taken_(std::move(taken)),
      clock_(std::move(clock)) {
    noteProgress();
    deliverKeys();
}

bool ScriptDevices::nextIsPointer() const {
    return !atEnd() && nextEvent().kind == ScriptEventKind::pointer;
}

void ScriptDevices::deliverKeys() {
    for (; !atEnd(); ++next_) {
        const ScriptEvent& event = nextEvent();
        switch (event.kind) {
            case ScriptEventKind::key:
                keys_.push_back(event.key);
                break;
            case ScriptEventKind::userBreak:
                ++breaks_;
                break;
            case ScriptEventKind::pause:
                pauses_.push_back(keys_.size());
                break;
            case ScriptEventKind::pointer:
                // Without a pointer driver the script's pointer actions are passed over.
                if (pointer_) return;
                break;
            case ScriptEventKind::shot:
                return;
        }
    }
}

void ScriptDevices::applyPointerChange() {
    const ScriptEvent& event = nextEvent();
    if (event.moveTo) {
        reading_.x = (event.moveTo->column - 1) * unitsPerCell;
        reading_.y = (event.moveTo->row - 1) * unitsPerCell;
    }
    reading_.buttons |= event.press;
    if (event.release) reading_.buttons = 0;
    ++next_;
    noteProgress();
    deliverKeys();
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
    std::string key = std::move(keys_[index]);
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t& before : pauses_) {
        if (before > index) --before;
    }
    noteProgress();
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
    if (nextIsPointer() && keys_.empty() && breaks_ == 0 && pauses_.empty()) applyPointerChange();
    return reading_;
}

void ScriptDevices::beep() {
    checkTime();
    ++beeps_;
}

void ScriptDevices::idle(const TextScreen& screen) {
    if (stop_ != Stop::none) throw ScriptStop{};
    noteProgress();
    if (nextIsPointer()) {
        // A wait that does not take the waiting keys still sees the pointer change.
        applyPointerChange();
        return;
    }
    if (atEnd()) {
        takeShot("end", screen, "running", std::nullopt);
        stop(Stop::endOfScript);
    }
    if (nextEvent().kind == ScriptEventKind::shot) {
        takeShot(nextEvent().shotName, screen, "running", std::nullopt);
        ++next_;
    }
    deliverKeys();
}

void ScriptDevices::programLeft(const TextScreen& screen, std::optional<int> status) {
    if (stop_ == Stop::endOfScript) return;
    if (stop_ == Stop::timeout) {
        std::string name = "end";
        for (std::size_t i = next_; i < events_.size(); ++i) {
            if (events_[i].kind == ScriptEventKind::shot) {
                name = events_[i].shotName;
                break;
            }
        }
        takeShot(name, screen, "timeout", std::nullopt);
        return;
    }
    if (!status) return;
    for (; !atEnd(); ++next_) {
        if (nextEvent().kind == ScriptEventKind::shot) {
            takeShot(nextEvent().shotName, screen, "exited", status);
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
    if (clock_() - lastProgress_ > timeout_) stop(Stop::timeout);
}

void ScriptDevices::stop(Stop reason) {
    stop_ = reason;
    throw ScriptStop{};
}

}  // namespace vk
