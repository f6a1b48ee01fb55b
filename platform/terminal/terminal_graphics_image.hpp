#pragma once
// A copy of the graphics screen as the terminal renderers need it.
#include <array>
#include <cstdint>

namespace vk {

struct GraphicsImage {
    static constexpr int width = 320;
    static constexpr int height = 200;
    static constexpr int textRows = 25;
    static constexpr int textColumns = 40;

    std::array<std::uint8_t, width * height> pixels{};  // colour numbers 0..3
    // The characters standing in the text grid, as Unicode; 0 where none stands.
    std::array<char32_t, textRows * textColumns> text{};
    std::array<std::uint8_t, 4> shown{};  // the PC colour of each colour number

    std::uint8_t pixel(int x, int y) const { return pixels[y * width + x]; }
    char32_t textAt(int row, int column) const { return text[row * textColumns + column]; }
    bool operator==(const GraphicsImage&) const = default;
};

}  // namespace vk
