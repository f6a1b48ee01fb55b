#pragma once
// A picture of 8-bit RGB pixels, row after row from the top left.
#include <cstdint>
#include <span>
#include <vector>

#include "console/pc_palette.hpp"

namespace vk {

class RgbImage {
  public:
    RgbImage(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    void set(int x, int y, Rgb color) {
        std::uint8_t* at = &bytes_[offset(x, y)];
        at[0] = color.r;
        at[1] = color.g;
        at[2] = color.b;
    }
    Rgb at(int x, int y) const {
        const std::uint8_t* at = &bytes_[offset(x, y)];
        return {at[0], at[1], at[2]};
    }
    // Three bytes (red, green, blue) a pixel, width * 3 bytes a row.
    std::span<const std::uint8_t> bytes() const { return bytes_; }

  private:
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)) *
               3;
    }

    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace vk
