#pragma once
// The graphics screen in 80 x 25 cells of symbols (braille dots or block characters), with its
// text kept readable.
#include "platform/terminal/terminal_frame.hpp"
#include "platform/terminal/terminal_graphics_image.hpp"

namespace vk {

// Each cell holds 4 x 8 pixels as 2 x 4 dots; a dot is lit when any of its 2 x 2 pixels is.
// Each run of characters in the text grid stands as text from the cell where it begins.
Frame brailleFrame(const GraphicsImage& image);

// Each cell holds 4 x 8 pixels as an upper and a lower half of 4 x 4, drawn with the half and
// full block characters every PC font has: a half shows the colour lit most in it, or the
// background. Text stands as in brailleFrame.
Frame blocksFrame(const GraphicsImage& image);

// Every cell blank in the background colour (under a sixel image).
Frame backdropFrame(const GraphicsImage& image);

}  // namespace vk
