#pragma once
// Pictures of the screens as PNG files, in the colours the screens show.
#include <string>

#include "console/graphics_screen.hpp"
#include "console/text_screen.hpp"

namespace vk {

// 320x200 pixels, each in the PC colour its colour number is shown in.
void writeGraphicsPng(const GraphicsScreen& screen, const std::string& path);

// The character screen drawn with the 8x8 font: width x 25 cells in their attribute colours,
// blinking characters shown steady. Both throw std::runtime_error when the file cannot be
// written.
void writeTextPng(const TextScreen& screen, const std::string& path);

}  // namespace vk
