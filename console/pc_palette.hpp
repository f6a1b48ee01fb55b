#pragma once
// The 16 colours of the PC text palette.
#include <cstdint>

namespace vk {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Colour 0 (black) to 15 (white); other indices are taken mod 16.
Rgb pcColor(int index);

}  // namespace vk
