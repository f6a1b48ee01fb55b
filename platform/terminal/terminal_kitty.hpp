#pragma once
// Pictures in the kitty graphics protocol.
#include <array>
#include <string>
#include <string_view>

#include "console/pc_palette.hpp"
#include "platform/terminal/terminal_graphics_image.hpp"

namespace vk {

// Asks whether the terminal takes kitty images; a terminal that does answers before the
// device-attributes answer that follows it.
constexpr std::string_view kittyQuery = "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\";

// True when the terminal's answers hold the kitty protocol's OK to kittyQuery.
bool answerReportsKitty(std::string_view answers);

// The graphics screen's 320 x 200 pixels as image 1, a PNG of the colours given for the colour
// numbers 0..3, shown from the cursor over columns x rows cells (the terminal scales it); the
// cursor stays where it is. It replaces the image shown before.
std::string encodeKitty(const GraphicsImage& image, const std::array<Rgb, 4>& colors, int columns,
                        int rows);

// Removes image 1 from the terminal.
std::string_view kittyDelete();

}  // namespace vk
