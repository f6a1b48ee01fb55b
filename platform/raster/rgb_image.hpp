#pragma once
// An RGB picture filled pixel by pixel and written as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

#include "console/pc_palette.hpp"

namespace vk {

class RgbImage {
  public:
    RgbImage(int width, int height);
    void set(int x, int y, Rgb color);
    // Throws std::runtime_error when the file cannot be written.
    void writePng(const std::string& path) const;

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace vk
