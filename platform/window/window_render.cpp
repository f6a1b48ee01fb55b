/*
 * Both screen renderers have the shared raster draw an RGB image, then copyArgb repacks its byte
 * triples into the caller's 32-bit pixels.
 */
#include "platform/window/window_render.hpp"

#include <algorithm>

#include "console/pc_palette.hpp"
#include "platform/raster/rgb_image.hpp"

namespace vk {

namespace {

std::uint32_t argbOf(Rgb c) {
    // Alpha is fixed at opaque: (1, 2, 3) becomes 0xFF010203.
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

void copyArgb(const RgbImage& image, std::span<std::uint32_t> out) {
    const std::span<const std::uint8_t> rgb = image.bytes();
    // The smaller buffer sets the count, so neither is overrun; pixels of a larger out beyond the
    // image keep their old values.
    const std::size_t pixels = std::min(out.size(), rgb.size() / 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        out[i] = argbOf(Rgb{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]});
    }
}

}  // namespace

std::uint32_t argbOf(int pcColorIndex) {
    return argbOf(pcColor(pcColorIndex));
}

void renderTextScreen(const TextScreen& screen, BlinkPhase phase,
                      std::optional<TextPosition> pointerCell, std::span<std::uint32_t> out) {
    copyArgb(rasterText(screen, phase, pointerCell), out);
}

void renderGraphicsScreen(const TextScreen& screen, BlinkPhase phase,
                          std::span<std::uint32_t> out) {
    copyArgb(rasterGraphics(screen, phase), out);
}

}  // namespace vk
