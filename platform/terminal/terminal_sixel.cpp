#include "platform/terminal/terminal_sixel.hpp"

#include <algorithm>
#include <vector>

namespace vk {

namespace {

int percent(std::uint8_t v) {
    return (v * 100 + 127) / 255;
}

// Appends count copies of one sixel character, run-length coded where that is shorter.
void appendRun(std::string& out, char sixel, int count) {
    if (count >= 4) {
        out += '!';
        out += std::to_string(count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

}  // namespace

std::string encodeSixel(const GraphicsImage& image, const std::array<Rgb, 4>& colors, int scale) {
    return encodeSixel(
        scaleImage(image, GraphicsImage::width * scale, GraphicsImage::height * scale), colors);
}

std::string encodeSixel(const IndexedImage& image, const std::array<Rgb, 4>& colors) {
    const int width = image.width;
    const int height = image.height;
    const auto at = [&image](int x, int y) {
        return image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(x)];
    };
    // DCS with 1:1 pixels, then the raster size and the four colour registers.
    std::string out = "\033P0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
    for (int c = 0; c < 4; ++c) {
        out += '#' + std::to_string(c) + ";2;" + std::to_string(percent(colors[c].r)) + ";" +
               std::to_string(percent(colors[c].g)) + ";" + std::to_string(percent(colors[c].b));
    }
    std::array<std::vector<std::uint8_t>, 4> masks;
    for (auto& m : masks) m.resize(static_cast<std::size_t>(width));
    for (int top = 0; top < height; top += 6) {
        // One band: per colour, the six-pixel column masks.
        for (auto& m : masks) std::fill(m.begin(), m.end(), 0);
        std::array<bool, 4> used{};
        for (int bit = 0; bit < 6 && top + bit < height; ++bit) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t color = at(x, top + bit) & 3;
                masks[color][static_cast<std::size_t>(x)] |= static_cast<std::uint8_t>(1 << bit);
                used[color] = true;
            }
        }
        bool firstColor = true;
        for (int c = 0; c < 4; ++c) {
            if (!used[c]) continue;
            if (!firstColor) out += '$';
            firstColor = false;
            out += '#' + std::to_string(c);
            const std::vector<std::uint8_t>& mask = masks[c];
            // Trailing empty columns need not be sent.
            int end = width;
            while (end > 0 && mask[static_cast<std::size_t>(end - 1)] == 0) --end;
            int x = 0;
            while (x < end) {
                const std::uint8_t m = mask[static_cast<std::size_t>(x)];
                int same = x + 1;
                while (same < end && mask[static_cast<std::size_t>(same)] == m) ++same;
                appendRun(out, static_cast<char>('?' + m), same - x);
                x = same;
            }
        }
        out += '-';
    }
    out += "\033\\";
    return out;
}

}  // namespace vk
