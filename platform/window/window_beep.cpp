/*
 * Queues a generated square wave on an SDL audio device that is opened for a beep and closed again
 * after it. beep sets the closing time, and the caller must keep calling service for the device to
 * be closed. A failure to start audio or open the device is remembered in silent_, so later beeps
 * return at once.
 */
#include "platform/window/window_beep.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/window/quiet_standard_error.hpp"

namespace vk {

namespace {

constexpr int toneHz = 800;
constexpr int toneMs = 200;
constexpr int fadeMs = 5;           // ramps at both ends, against clicks
constexpr int closeMarginMs = 100;  // the device's own buffer plays out meanwhile
constexpr int sampleRate = 44100;
constexpr std::int16_t amplitude = 6000;

std::vector<std::int16_t> squareTone(int rate) {
    const int count = rate * toneMs / 1000;
    const int fade = rate * fadeMs / 1000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        // The wave flips every half period: at 44100 Hz that is about 27.6 samples, so samples 0
        // to 27 are high and 28 starts the low half.
        const bool high = (static_cast<long>(n) * toneHz * 2 / rate) % 2 == 0;
        // The distance to the nearer end, capped at the fade length, sets the volume. With a fade
        // of 220 samples, sample 110 has level 3000.
        const int ramp = std::min({n, count - 1 - n, fade});
        const int level = amplitude * ramp / fade;
        samples[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(high ? level : -level);
    }
    return samples;
}

}  // namespace

WindowBeep::~WindowBeep() {
    // The device has to be closed before its subsystem is shut down.
    close();
    if (!audioStarted_) return;
    const QuietStandardError quiet;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowBeep::beep(std::uint64_t nowMs) {
    if (!tried_) {
        tried_ = true;
        const QuietStandardError quiet;
        audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        silent_ = !audioStarted_;
    }
    if (silent_) return;
    if (device_ == 0) {
        const QuietStandardError quiet;
        SDL_AudioSpec wanted{};
        wanted.freq = sampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_, 0);
        if (device_ == 0) {
            silent_ = true;  // no device: silence for the rest of the run
            return;
        }
    }
    const std::vector<std::int16_t> samples = squareTone(spec_.freq);
    // Dropping what is still queued makes a repeated beep restart the tone instead of lengthening
    // it.
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples.data(),
                   static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    // SDL opens a device paused; 0 starts playback.
    SDL_PauseAudioDevice(device_, 0);
    closeAtMs_ = nowMs + toneMs + closeMarginMs;
}

std::optional<int> WindowBeep::service(std::uint64_t nowMs) {
    if (device_ == 0) return std::nullopt;
    if (nowMs >= closeAtMs_ && SDL_GetQueuedAudioSize(device_) == 0) {
        close();
        return std::nullopt;
    }
    // The inner min keeps the unsigned subtraction from wrapping once the closing time has passed.
    // If samples are still queued then, the answer is 10 ms.
    return static_cast<int>(std::max<std::uint64_t>(closeAtMs_ - std::min(nowMs, closeAtMs_), 10));
}

void WindowBeep::close() {
    if (device_ == 0) return;
    const QuietStandardError quiet;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

}  // namespace vk
