#include "platform/terminal/terminal_braille.hpp"

#include <array>

namespace vk {

namespace {

constexpr char32_t brailleBlank = 0x2800;

// The dot bit of the dot at (column 0..1, row 0..3) of a braille cell.
constexpr std::array<std::array<std::uint8_t, 4>, 2> dotBits = {{
    {0x01, 0x02, 0x04, 0x40},
    {0x08, 0x10, 0x20, 0x80},
}};

constexpr int cellWidth = GraphicsImage::width / Frame::columns;  // 4 pixels
constexpr int cellHeight = GraphicsImage::height / Frame::rows;   // 8 pixels

FrameCell dotCell(const GraphicsImage& image, int row, int column) {
    std::uint8_t dots = 0;
    std::array<int, 4> counts{};
    const int left = column * cellWidth;
    const int top = row * cellHeight;
    for (int y = 0; y < cellHeight; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            const std::uint8_t color = image.pixel(left + x, top + y);
            if (color == 0) continue;
            ++counts[color];
            dots |= dotBits[x / 2][y / 2];
        }
    }
    FrameCell cell;
    cell.background = image.shown[0];
    cell.foreground = image.shown[3];
    if (dots == 0) return cell;
    int most = 3;
    for (int color = 1; color <= 3; ++color) {
        if (counts[color] > counts[most]) most = color;
    }
    cell.glyph = brailleBlank + dots;
    cell.foreground = image.shown[most];
    return cell;
}

// Puts one run of text-grid columns [first, last) of a row at its first cell; the rest of the
// cells under the run are blank, since they held only the characters' shapes.
void placeRun(Frame& frame, const GraphicsImage& image, int row, int first, int last) {
    const int cellsPerColumn = Frame::columns / GraphicsImage::textColumns;
    FrameCell blank;
    blank.background = image.shown[0];
    blank.foreground = image.shown[3];
    for (int column = first * cellsPerColumn; column < last * cellsPerColumn; ++column) {
        frame.at(row, column) = blank;
    }
    for (int i = 0; i < last - first; ++i) {
        FrameCell& cell = frame.at(row, first * cellsPerColumn + i);
        cell.glyph = image.textAt(row, first + i);
    }
}

constexpr int maxBlanksInRun = 2;

bool isText(char32_t c) {
    return c != 0 && c != U' ';
}

// The colour number lit most in a 4 x 4 half of a cell (the lowest on a tie), or 0.
std::uint8_t halfColor(const GraphicsImage& image, int left, int top) {
    std::array<int, 4> counts{};
    for (int y = top; y < top + cellHeight / 2; ++y) {
        const std::uint8_t* row =
            &image.pixels[static_cast<std::size_t>(y * GraphicsImage::width + left)];
        for (int x = 0; x < cellWidth; ++x) ++counts[row[x] & 3];
    }
    std::uint8_t most = 0;
    for (std::uint8_t color = 1; color <= 3; ++color) {
        if (counts[color] > 0 && (most == 0 || counts[color] > counts[most])) most = color;
    }
    return most;
}

constexpr char32_t upperHalf = 0x2580;
constexpr char32_t lowerHalf = 0x2584;
constexpr char32_t fullBlock = 0x2588;

FrameCell blockCell(const GraphicsImage& image, int row, int column) {
    const int left = column * cellWidth;
    const int top = row * cellHeight;
    const std::uint8_t upper = halfColor(image, left, top);
    const std::uint8_t lower = halfColor(image, left, top + cellHeight / 2);
    FrameCell cell;
    cell.background = image.shown[0];
    cell.foreground = image.shown[3];
    // Lit halves in the foreground, which keeps its bright forms on every terminal.
    if (upper != 0 && lower != 0) {
        cell.glyph = upper == lower ? fullBlock : upperHalf;
        cell.foreground = image.shown[upper];
        if (upper != lower) cell.background = image.shown[lower];
    } else if (upper != 0) {
        cell.glyph = upperHalf;
        cell.foreground = image.shown[upper];
    } else if (lower != 0) {
        cell.glyph = lowerHalf;
        cell.foreground = image.shown[lower];
    }
    return cell;
}

// Runs of characters, split where more than two blanks (or an empty cell) stand between them,
// so that separate labels keep their own places while "Q=  3.4" stays one.
void placeTextRuns(Frame& frame, const GraphicsImage& image) {
    for (int row = 0; row < GraphicsImage::textRows; ++row) {
        int column = 0;
        while (column < GraphicsImage::textColumns) {
            if (!isText(image.textAt(row, column))) {
                ++column;
                continue;
            }
            const int first = column;
            int last = column + 1;
            while (last < GraphicsImage::textColumns) {
                int next = last;
                while (next < GraphicsImage::textColumns && next - last < maxBlanksInRun &&
                       image.textAt(row, next) == U' ') {
                    ++next;
                }
                if (next == GraphicsImage::textColumns || !isText(image.textAt(row, next))) break;
                last = next + 1;
            }
            placeRun(frame, image, row, first, last);
            column = last;
        }
    }
}

}  // namespace

Frame brailleFrame(const GraphicsImage& image) {
    Frame frame;
    for (int row = 0; row < Frame::rows; ++row) {
        for (int column = 0; column < Frame::columns; ++column) {
            frame.at(row, column) = dotCell(image, row, column);
        }
    }
    placeTextRuns(frame, image);
    return frame;
}

Frame blocksFrame(const GraphicsImage& image) {
    Frame frame;
    for (int row = 0; row < Frame::rows; ++row) {
        for (int column = 0; column < Frame::columns; ++column) {
            frame.at(row, column) = blockCell(image, row, column);
        }
    }
    placeTextRuns(frame, image);
    return frame;
}

Frame backdropFrame(const GraphicsImage& image) {
    Frame frame;
    for (FrameCell& cell : frame.cells) {
        cell.background = image.shown[0];
        cell.foreground = image.shown[3];
    }
    return frame;
}

}  // namespace vk
