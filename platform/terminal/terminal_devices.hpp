#pragma once
// The console's keyboard, pointer and screen on a real terminal, through ncursesw.
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/devices.hpp"
#include "platform/terminal/terminal_keys.hpp"
#include "platform/terminal/terminal_pointer.hpp"
#include "platform/terminal/terminal_renderer.hpp"
#include "platform/terminal/terminal_size_request.hpp"

namespace vk {

class TextScreen;

// The terminal could not be opened (unknown TERM, no UTF-8 locale, ...).
class TerminalError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TerminalDevices : public Devices {
  public:
    // Opens the terminal on standard input and output, showing the graphics screen in the mode
    // given, or in the best one the terminal shows when none is; throws TerminalError.
    explicit TerminalDevices(std::optional<GraphicsMode> graphics = std::nullopt);
    ~TerminalDevices() override;
    TerminalDevices(const TerminalDevices&) = delete;
    TerminalDevices& operator=(const TerminalDevices&) = delete;

    // Leaves the terminal as it was found. Safe to call more than once.
    void close();
    // True when a user break was delivered.
    bool breakTaken() const { return breakTaken_; }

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

  private:
    struct Session;

    bool drain();
    void drainIfDue();
    void handleMouse();
    void checkSize();
    void setRestoreTexts();
    void waitForGrowth();
    void render(const TextScreen& screen);

    std::unique_ptr<Session> session_;
    std::optional<KeyDecoder> decoder_;
    std::deque<std::string> keys_;
    bool breakPending_ = false;
    bool breakTaken_ = false;
    bool fresh_ = false;  // input arrived since the last idle
    long lastDrainMs_ = 0;

    bool pointerPresent_ = false;
    bool pointerShown_ = false;
    PointerTracker pointer_;

    std::optional<TerminalRenderer> renderer_;
    SizeRequest sizeRequest_;
};

}  // namespace vk
