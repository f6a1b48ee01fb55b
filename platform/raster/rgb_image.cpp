#include "platform/raster/rgb_image.hpp"

namespace vk {

RgbImage::RgbImage(int width, int height)
    : width_(width), height_(height), bytes_(static_cast<std::size_t>(width) * height * 3) {}

void RgbImage::set(int x, int y, Rgb color) {
    const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
    bytes_[at] = color.r;
    bytes_[at + 1] = color.g;
    bytes_[at + 2] = color.b;
}

Rgb RgbImage::at(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {bytes_[at], bytes_[at + 1], bytes_[at + 2]};
}

}  // namespace vk
