#pragma once
// The console's keyboard, pointer and screen on a real terminal, through ncursesw.
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/devices.hpp"
#include "platform/terminal/terminal_colors.hpp"
#include "platform/terminal/terminal_input.hpp"
#include "platform/terminal/terminal_pointer.hpp"
#include "platform/terminal/terminal_probe.hpp"
#include "platform/terminal/terminal_renderer.hpp"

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
    // The mode the graphics screen shows in now.
    GraphicsMode graphicsMode() const { return renderer_->graphicsMode(); }
    // When the graphics mode asked for is one the terminal did not report: a line saying so
    // and which mode auto would choose. Empty otherwise.
    std::string unreportedGraphics() const;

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

    // Reads until the probe's last answer or the deadline; the inputs besides the answers.
    std::vector<DecodedInput> waitForProbe(long deadlineMs);
    // Reads and handles what poll found waiting.
    void service(bool inputReadable, bool wakeReadable);
    void drain();
    void drainIfDue();
    void handle(const std::vector<DecodedInput>& inputs);
    void queueKey(const std::string& key);
    void handleMouse(const MouseReport& report);
    void takeAnswer(const std::string& answer);
    void chooseRenderer();
    void checkSize();
    void render(const TextScreen& screen);

    std::unique_ptr<Session> session_;
    std::optional<InputDecoder> input_;
    std::deque<std::string> keys_;
    bool overflowBeeped_ = false;  // keys were dropped since the queue was last empty
    bool breakPending_ = false;
    bool breakTaken_ = false;
    bool fresh_ = false;  // input arrived since the last idle
    long lastDrainMs_ = 0;

    bool pointerPresent_ = false;
    bool pointerShown_ = false;
    PointerTracker pointer_;

    std::optional<GraphicsMode> asked_;
    ColorDepth depth_ = ColorDepth::mono;
    long probeSentMs_ = -1;  // -1: no probe was sent
    bool probeAnswered_ = false;
    std::string answers_;  // every answer to the probe, late ones too
    TerminalFeatures features_;
    std::optional<TerminalRenderer> renderer_;
};

}  // namespace vk
