/*
 * Resizes the 320 x 200 picture by picking one source pixel for each target pixel, so colour
 * numbers are copied and not blended.
 */
#include "platform/terminal/terminal_graphics_image.hpp"

namespace vk {

IndexedImage scaleImage(const GraphicsImage& image, int width, int height) {
    IndexedImage out{width, height, {}};
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<int> sourceX(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        sourceX[static_cast<std::size_t>(x)] = x * GraphicsImage::width / width;
    std::uint8_t* target = out.pixels.data();
    for (int y = 0; y < height; ++y) {
        // Dividing before multiplying by the width lands on a row's start: y 3 of height 400 gives
        // row 1, index 320.
        const std::uint8_t* source = &image.pixels[static_cast<std::size_t>(
            y * GraphicsImage::height / height * GraphicsImage::width)];
        for (int x = 0; x < width; ++x) *target++ = source[sourceX[static_cast<std::size_t>(x)]];
    }
    return out;
}

}  // namespace vk
