#pragma once
// The console's screens as the terminal renderers take them.
#include <array>

#include "console/graphics_screen.hpp"
#include "console/text_screen.hpp"
#include "platform/terminal/terminal_frame.hpp"
#include "platform/terminal/terminal_graphics_image.hpp"

namespace vk {

// The character screen's cells, code page 437 as Unicode.
Frame textFrame(const TextScreen& screen);
// One row of them (from 0) into the same row of frame.
void textRow(const TextScreen& screen, int row, Frame& frame);

// The graphics screen's pixels, shown colours and standing characters.
void copyGraphics(const GraphicsScreen& graphics, GraphicsImage& image);

// The Unicode character of each code page 437 code.
std::array<char32_t, 256> codePage437();

}  // namespace vk
