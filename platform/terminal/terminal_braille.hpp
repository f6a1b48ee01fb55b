#pragma once
// The graphics screen in 80 x 25 cells of braille dots, with its text kept readable.
#include "platform/terminal/terminal_frame.hpp"
#include "platform/terminal/terminal_graphics_image.hpp"

namespace vk {

// Each cell holds 4 x 8 pixels as 2 x 4 dots; a dot is lit when any of its 2 x 2 pixels is.
// Each run of characters in the text grid stands as text from the cell where it begins.
Frame brailleFrame(const GraphicsImage& image);

// Every cell blank in the background colour (under a sixel image).
Frame backdropFrame(const GraphicsImage& image);

}  // namespace vk
