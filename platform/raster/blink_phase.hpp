#pragma once
// When blinking characters and the text cursor are in their shown half.
#include <cstdint>
#include <optional>

namespace vk {

class TextScreen;

// Which half of their blink period blinking characters and the text cursor are in.
struct BlinkPhase {
    bool charactersShown = true;
    bool cursorShown = true;
};

// Blinking characters and the text cursor both blink at 2 Hz, in step: the screen changes by
// blinking at most four times a second.
constexpr int characterBlinkHalfMs = 250;
constexpr int cursorBlinkHalfMs = 250;

BlinkPhase blinkPhaseAt(std::uint64_t ms);
// Milliseconds until the shown screen changes by blinking alone; none when nothing blinks.
std::optional<int> msUntilBlinkChange(const TextScreen& screen, std::uint64_t ms);

}  // namespace vk
