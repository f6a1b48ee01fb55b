#pragma once
// Strong position types shared by the screens.
#include <compare>

namespace vk {

// A text cell position, counted from 1.
struct TextPosition {
    int row = 1;
    int column = 1;
    auto operator<=>(const TextPosition&) const = default;
};

// A pixel position on the graphics screen, from the top left.
struct PixelPosition {
    int x = 0;
    int y = 0;
    auto operator<=>(const PixelPosition&) const = default;
};

}  // namespace vk
