#pragma once
// The console's keyboard, pointer, beep and screens in an SDL2 window.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/devices.hpp"
#include "platform/window/window_beep.hpp"
#include "platform/window/window_pointer.hpp"
#include "shell/typed_keys.hpp"

namespace vk {

// The window could not be opened (no display, no renderer, ...).
class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    int scale = 0;  // window size in multiples of 640x400; 0: the largest that fits the display
    bool fullScreen = false;
};

class WindowDevices : public Devices {
  public:
    // Opens the window; throws WindowError.
    explicit WindowDevices(const WindowOptions& options = {});
    ~WindowDevices() override;
    WindowDevices(const WindowDevices&) = delete;
    WindowDevices& operator=(const WindowDevices&) = delete;

    // True when Ctrl+Break or Ctrl+C was delivered as the user break.
    bool keyboardBreakTaken() const { return keys_.keyboardBreakTaken(); }
    // True once the window was closed; every later takeBreak reports a user break.
    bool closeRequested() const { return keys_.closeRequested(); }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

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
    void pump();
    void pumpIfDue();
    void handle(const SDL_Event& event);
    void handleKeyDown(const SDL_KeyboardEvent& event);
    void toggleFullScreen();
    void render(const TextScreen& screen);
    int idleTimeoutMs(const TextScreen& screen, std::uint64_t nowMs);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* textTexture_ = nullptr;
    SDL_Texture* graphicsTexture_ = nullptr;

    TypedKeys keys_;
    bool dropText_ = false;  // the text of the key press just handled was read as a key
    bool fresh_ = false;     // input arrived since the last idle
    std::uint64_t lastPumpMs_ = 0;

    WindowPointer pointer_;
    bool pointerShown_ = false;
    bool pointerInside_ = true;
    int columns_ = 80;  // width of the screen last shown
    int systemCursor_ = -1;

    std::vector<std::uint32_t> textPixels_;
    std::vector<std::uint32_t> textUploaded_;
    std::vector<std::uint32_t> graphicsPixels_;
    std::vector<std::uint32_t> graphicsUploaded_;
    int modeShown_ = -1;
    bool presentDue_ = true;

    std::unique_ptr<WindowBeep> beep_;  // closed before SDL is shut down
};

}  // namespace vk
