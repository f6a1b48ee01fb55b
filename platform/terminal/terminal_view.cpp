/*
 * Copies the console's character and graphics screens cell by cell and pixel by pixel into plain
 * frame and image structures. Screen positions count from 1 and frame rows and columns from 0,
 * hence the added ones.
 */
#include "platform/terminal/terminal_view.hpp"

#include "console/cp437.hpp"

namespace vk {

namespace {

// Code 0 and anything the mapping leaves as a control character show as a blank.
char32_t glyphOf(std::uint8_t code) {
    const char32_t c = cp437ToUnicode(code);
    return c < 0x20 || c == 0x7F ? U' ' : c;
}

}  // namespace

Frame textFrame(const TextScreen& screen) {
    Frame frame;
    // A screen narrower than the frame leaves the cells to its right as Frame made them; a wider
    // one is cut off.
    const int width = std::min(screen.width(), Frame::columns);
    for (int row = 0; row < Frame::rows; ++row) {
        for (int column = 0; column < width; ++column) {
            const Cell cell = screen.cell(TextPosition{row + 1, column + 1});
            FrameCell& out = frame.at(row, column);
            out.glyph = glyphOf(cell.character);
            out.foreground = cell.foreground();
            out.background = cell.background();
            out.blink = cell.blinks();
        }
    }
    return frame;
}

void copyGraphics(const GraphicsScreen& graphics, GraphicsImage& image) {
    for (int y = 0; y < GraphicsImage::height; ++y) {
        for (int x = 0; x < GraphicsImage::width; ++x) {
            image.pixels[y * GraphicsImage::width + x] =
                static_cast<std::uint8_t>(graphics.pixel(PixelPosition{x, y}));
        }
    }
    for (int row = 0; row < GraphicsImage::textRows; ++row) {
        for (int column = 0; column < GraphicsImage::textColumns; ++column) {
            const auto code = graphics.textAt(TextPosition{row + 1, column + 1});
            // 0 marks a place where no character stands, while a standing character with code 0
            // becomes a space, so the two stay distinct.
            image.text[row * GraphicsImage::textColumns + column] = code ? glyphOf(*code) : 0;
        }
    }
    for (int n = 0; n < 4; ++n) image.shown[n] = static_cast<std::uint8_t>(graphics.shownColor(n));
}

}  // namespace vk
