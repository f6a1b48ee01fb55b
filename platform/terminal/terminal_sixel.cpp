#include "platform/terminal/terminal_sixel.hpp"

#include <algorithm>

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

int sixelScale(int cellWidthPixels, int cellHeightPixels) {
    if (cellWidthPixels <= 0 || cellHeightPixels <= 0) return 0;
    return std::min(80 * cellWidthPixels / GraphicsImage::width,
                    24 * cellHeightPixels / GraphicsImage::height);
}

std::string encodeSixel(const GraphicsImage& image, const std::array<Rgb, 4>& colors, int scale) {
    const int width = GraphicsImage::width * scale;
    const int height = GraphicsImage::height * scale;
    // DCS with 1:1 pixels, then the raster size and the four colour registers.
    std::string out = "\033P0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
    for (int c = 0; c < 4; ++c) {
        out += '#' + std::to_string(c) + ";2;" + std::to_string(percent(colors[c].r)) + ";" +
               std::to_string(percent(colors[c].g)) + ";" + std::to_string(percent(colors[c].b));
    }
    for (int top = 0; top < height; top += 6) {
        // One band: per colour, the six-pixel column masks; source rows repeat scale times.
        std::array<std::array<std::uint8_t, GraphicsImage::width>, 4> masks{};
        std::array<bool, 4> used{};
        for (int bit = 0; bit < 6 && top + bit < height; ++bit) {
            const int sourceY = (top + bit) / scale;
            for (int x = 0; x < GraphicsImage::width; ++x) {
                const std::uint8_t color = image.pixel(x, sourceY);
                masks[color][x] |= static_cast<std::uint8_t>(1 << bit);
                used[color] = true;
            }
        }
        bool firstColor = true;
        for (int c = 0; c < 4; ++c) {
            if (!used[c]) continue;
            if (!firstColor) out += '$';
            firstColor = false;
            out += '#' + std::to_string(c);
            // Trailing empty columns need not be sent.
            int end = GraphicsImage::width;
            while (end > 0 && masks[c][end - 1] == 0) --end;
            int x = 0;
            while (x < end) {
                const std::uint8_t mask = masks[c][x];
                int same = x + 1;
                while (same < end && masks[c][same] == mask) ++same;
                appendRun(out, static_cast<char>('?' + mask), (same - x) * scale);
                x = same;
            }
        }
        out += '-';
    }
    out += "\033\\";
    return out;
}

}  // namespace vk
