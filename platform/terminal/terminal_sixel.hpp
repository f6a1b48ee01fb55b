#pragma once
// A small sixel encoder for the four-colour graphics screen.
#include <array>
#include <string>

#include "console/pc_palette.hpp"
#include "platform/terminal/terminal_graphics_image.hpp"

namespace vk {

// The graphics screen scaled to width x height terminal pixels, each taking the colour of the
// screen pixel it falls in, in the colours given for the colour numbers 0..3.
struct SixelArea {
    int width = 0;  // the whole picture, in terminal pixels
    int height = 0;
    int top = 0;  // the rows sent: from top up to (not including) bottom; -1 the last
    int bottom = -1;
};
std::string encodeSixel(const GraphicsImage& image, const std::array<Rgb, 4>& colors,
                        const SixelArea& area);

}  // namespace vk
