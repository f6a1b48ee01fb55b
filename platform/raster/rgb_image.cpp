#include "platform/raster/rgb_image.hpp"

namespace vk {

RgbImage::RgbImage(int width, int height)
    : width_(width), height_(height), bytes_(static_cast<std::size_t>(width) * height * 3) {}

}  // namespace vk
