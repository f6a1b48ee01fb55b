#include "platform/raster/rgb_image.hpp"

#include <png.h>

#include <stdexcept>

namespace vk {

RgbImage::RgbImage(int width, int height)
    : width_(width), height_(height), bytes_(static_cast<std::size_t>(width) * height * 3) {}

void RgbImage::set(int x, int y, Rgb color) {
    std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
    bytes_[at] = color.r;
    bytes_[at + 1] = color.g;
    bytes_[at + 2] = color.b;
}

void RgbImage::writePng(const std::string& path) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, bytes_.data(), 0, nullptr)) {
        std::string reason = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot write " + path + ": " + reason);
    }
}

}  // namespace vk
