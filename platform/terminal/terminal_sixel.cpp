#include "platform/terminal/terminal_sixel.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

namespace vk {

namespace {

int percent(std::uint8_t v) {
    return (v * 100 + 127) / 255;
}

void appendNumber(std::string& out, int n) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// Appends count copies of one sixel character, run-length coded where that is shorter.
void appendRun(std::string& out, char sixel, int count) {
    if (count >= 4) {
        out += '!';
        appendNumber(out, count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

}  // namespace

std::string encodeSixel(const GraphicsImage& image, const std::array<Rgb, 4>& colors,
                        const SixelArea& area) {
    const int width = area.width;
    const int height = area.height;
    const int top = area.top;
    const int bottom = area.bottom < 0 ? height : area.bottom;
    // How many terminal columns each screen column covers: the bands are worked out per screen
    // column, so the cost does not grow with the terminal's pixel size.
    std::vector<int> span(GraphicsImage::width, 0);
    for (int x = 0; x < width; ++x)
        ++span[static_cast<std::size_t>(x * GraphicsImage::width / width)];

    // DCS with 1:1 pixels and the untouched ones left as they are, then the raster size and
    // the four colour registers.
    std::string out = "\033P0;1;0q\"1;1;";
    appendNumber(out, width);
    out += ';';
    appendNumber(out, bottom - top);
    for (int c = 0; c < 4; ++c) {
        out += '#';
        appendNumber(out, c);
        out += ";2;";
        appendNumber(out, percent(colors[c].r));
        out += ';';
        appendNumber(out, percent(colors[c].g));
        out += ';';
        appendNumber(out, percent(colors[c].b));
    }
    std::array<std::array<std::uint8_t, GraphicsImage::width>, 4> masks{};
    for (int band = top; band < bottom; band += 6) {
        // One band: per colour, the six-pixel masks of each screen column.
        for (auto& m : masks) m.fill(0);
        std::array<bool, 4> used{};
        for (int bit = 0; bit < 6 && band + bit < bottom; ++bit) {
            const std::uint8_t* row = &image.pixels[static_cast<std::size_t>(
                (band + bit) * GraphicsImage::height / height * GraphicsImage::width)];
            const auto b = static_cast<std::uint8_t>(1 << bit);
            for (int x = 0; x < GraphicsImage::width; ++x) {
                const std::uint8_t color = row[x] & 3;
                masks[color][static_cast<std::size_t>(x)] |= b;
                used[color] = true;
            }
        }
        bool firstColor = true;
        for (int c = 0; c < 4; ++c) {
            if (!used[c]) continue;
            if (!firstColor) out += '$';
            firstColor = false;
            out += '#';
            appendNumber(out, c);
            const auto& mask = masks[static_cast<std::size_t>(c)];
            // Trailing empty columns need not be sent.
            int end = GraphicsImage::width;
            while (end > 0 && (mask[static_cast<std::size_t>(end - 1)] == 0 ||
                               span[static_cast<std::size_t>(end - 1)] == 0)) {
                --end;
            }
            int x = 0;
            while (x < end) {
                const std::uint8_t m = mask[static_cast<std::size_t>(x)];
                int count = 0;
                for (; x < end && (mask[static_cast<std::size_t>(x)] == m ||
                                   span[static_cast<std::size_t>(x)] == 0);
                     ++x) {
                    count += span[static_cast<std::size_t>(x)];
                }
                appendRun(out, static_cast<char>('?' + m), count);
            }
        }
        out += '-';
    }
    out += "\033\\";
    return out;
}

}  // namespace vk
