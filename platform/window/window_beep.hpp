#pragma once
// A short tone through SDL audio, where there is an audio device; silence otherwise.
#include <SDL.h>

#include <cstdint>
#include <optional>

namespace vk {

class WindowBeep {
  public:
    WindowBeep() = default;
    ~WindowBeep();
    WindowBeep(const WindowBeep&) = delete;
    WindowBeep& operator=(const WindowBeep&) = delete;

    // Starts the tone (again, if it is still sounding). Audio is opened on the first beep.
    void beep(std::uint64_t nowMs);
    // Closes the audio device once the tone has played, so that nothing runs while the
    // program waits; while it is still open, the milliseconds until it should be looked at.
    std::optional<int> service(std::uint64_t nowMs);
    bool deviceOpen() const { return device_ != 0; }

  private:
    bool tried_ = false;
    bool audioStarted_ = false;
    bool silent_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::uint64_t closeAtMs_ = 0;

    void close();
};

}  // namespace vk
