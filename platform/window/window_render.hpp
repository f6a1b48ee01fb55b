#pragma once
// The console's screens as window pixels, 0xAARRGGBB, drawn by the shared raster.
#include <cstdint>
#include <optional>
#include <span>

#include "console/screen_types.hpp"
#include "platform/raster/blink_phase.hpp"
#include "platform/raster/screen_raster.hpp"

namespace vk {

class TextScreen;

// The 0xAARRGGBB form of a PC colour.
std::uint32_t argbOf(int pcColorIndex);

// The character screen into textImageWidth x textImageHeight pixels. pointerCell (from 1):
// the cell shown as the text-mode pointer, its colours inverted.
void renderTextScreen(const TextScreen& screen, BlinkPhase phase,
                      std::optional<TextPosition> pointerCell, std::span<std::uint32_t> out);

// The graphics screen, cursor included, into graphicsImageWidth x graphicsImageHeight pixels.
void renderGraphicsScreen(const TextScreen& screen, BlinkPhase phase, std::span<std::uint32_t> out);

}  // namespace vk
