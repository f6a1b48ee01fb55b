#pragma once
// Pictures of the screens as PNG files, in the colours the screens show.
#include <string>

#include "console/graphics_screen.hpp"
#include "console/text_screen.hpp"

namespace vk {

// 320x200 pixels, each in the PC colour its colour number is shown in.
void writeGraphicsPng(const GraphicsScreen& screen, const std::string& path);

// The character screen as the window shows it: 640x400 pixels, the 8x8 font in cells of 8x16
// (16x16 in 40 columns) in their attribute colours, blinking characters shown, no cursor. Both
// throw std::runtime_error when the file cannot be written.
void writeTextPng(const TextScreen& screen, const std::string& path);

}  // namespace vk
