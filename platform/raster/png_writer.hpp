#pragma once
// PNG files of pictures.
#include <string>

#include "platform/raster/rgb_image.hpp"

namespace vk {

// Throws std::runtime_error when the file cannot be written.
void writePng(const RgbImage& image, const std::string& path);

}  // namespace vk
