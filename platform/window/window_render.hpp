#pragma once
// The console's screens as pixels: the text screen in 8x16 cells (the 8x8 font doubled
// vertically), the graphics screen at 320x200, both as 0xAARRGGBB.
#include <cstdint>
#include <optional>
#include <span>

#include "console/screen_types.hpp"

namespace vk {

class TextScreen;

constexpr int textImageWidth = 640;
constexpr int textImageHeight = 400;
constexpr int graphicsImageWidth = 320;
constexpr int graphicsImageHeight = 200;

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

// The 0xAARRGGBB form of a PC colour.
std::uint32_t argbOf(int pcColorIndex);

// The character screen into textImageWidth x textImageHeight pixels. pointerCell (from 1):
// the cell shown as the text-mode pointer, its colours inverted.
void renderTextScreen(const TextScreen& screen, BlinkPhase phase,
                      std::optional<TextPosition> pointerCell, std::span<std::uint32_t> out);

// The graphics screen, cursor included, into graphicsImageWidth x graphicsImageHeight pixels.
void renderGraphicsScreen(const TextScreen& screen, BlinkPhase phase, std::span<std::uint32_t> out);

}  // namespace vk
