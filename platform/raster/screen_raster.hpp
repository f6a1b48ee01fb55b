#pragma once
// The console's screens as pixels, the same for every front end: the text screen in 8x16 cells
// (the 8x8 font, each row twice; each column twice in 40 columns), the graphics screen at
// 320x200, each in the PC colours its cells and colour numbers are shown in.
#include <optional>

#include "console/screen_types.hpp"
#include "platform/raster/blink_phase.hpp"
#include "platform/raster/rgb_image.hpp"

namespace vk {

class TextScreen;

constexpr int textImageWidth = 640;
constexpr int textImageHeight = 400;
constexpr int graphicsImageWidth = 320;
constexpr int graphicsImageHeight = 200;

// What a still picture shows: blinking characters in their shown half, no cursor.
constexpr BlinkPhase stillPhase{.charactersShown = true, .cursorShown = false};

// The character screen, textImageWidth x textImageHeight. pointerCell (from 1): the cell shown
// as the text-mode pointer, its colours swapped.
RgbImage rasterText(const TextScreen& screen, BlinkPhase phase,
                    std::optional<TextPosition> pointerCell = std::nullopt);

// The graphics screen, graphicsImageWidth x graphicsImageHeight, with the text cursor when
// the phase shows it.
RgbImage rasterGraphics(const TextScreen& screen, BlinkPhase phase);

// The screen in its current mode as a still picture.
RgbImage rasterStill(const TextScreen& screen);

}  // namespace vk
