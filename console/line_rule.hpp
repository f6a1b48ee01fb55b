#pragma once
// The line rule of the graphics screen: clipping to 320x200, then a quarter-pixel integer rule.
#include <functional>

#include "console/screen_types.hpp"

namespace vk {

// Calls plot for every pixel of the line from one pen pixel to another, both ends included,
// after clipping to the screen. Ends must be 16-bit values; a clip whose arithmetic leaves 16
// bits faults Overflow before anything is plotted.
void drawLine(PixelPosition from, PixelPosition to, const std::function<void(PixelPosition)>& plot);

}  // namespace vk
