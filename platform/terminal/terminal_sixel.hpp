#pragma once
// A small sixel encoder for the four-colour graphics screen.
#include <array>
#include <string>

#include "console/pc_palette.hpp"
#include "platform/terminal/terminal_graphics_image.hpp"

namespace vk {

// A picture in the colours given for the colour numbers 0..3.
std::string encodeSixel(const IndexedImage& image, const std::array<Rgb, 4>& colors);

// The whole screen, each pixel drawn as scale x scale terminal pixels. scale >= 1.
std::string encodeSixel(const GraphicsImage& image, const std::array<Rgb, 4>& colors, int scale);

}  // namespace vk
