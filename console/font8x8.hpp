#pragma once
// The 8x8 text font of the graphics screen and the pictures, for all 256 code page 437 codes.
#include <array>
#include <cstdint>

namespace vk {

// Eight rows from the top; bit 7 is the leftmost pixel.
const std::array<std::uint8_t, 8>& glyphRows(std::uint8_t code);

}  // namespace vk
