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
    void set(int x, int y, Rgb color);
    Rgb at(int x, int y) const;
    // Three bytes (red, green, blue) a pixel, width * 3 bytes a row.
    std::span<const std::uint8_t> bytes() const { return bytes_; }

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace vk
