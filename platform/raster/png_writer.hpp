#pragma once
// PNG files of pictures.
#include <string>

#include "platform/raster/rgb_image.hpp"

namespace vk {

// Writes `image` to `path`, creating the file or replacing the contents of a regular file there.
// A symbolic link at `path` is never followed, nor is anything but a regular file written to:
// those, and every file that cannot be written, throw std::runtime_error naming the path.
void writePng(const RgbImage& image, const std::string& path);

}  // namespace vk
