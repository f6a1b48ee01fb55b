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

void textRow(const TextScreen& screen, int row, Frame& frame) {
    const int width = std::min(screen.width(), Frame::columns);
    for (int column = 0; column < Frame::columns; ++column) {
        FrameCell& out = frame.at(row, column);
        if (column >= width) {
            out = FrameCell{};
            continue;
        }
        const Cell cell = screen.cell(TextPosition{row + 1, column + 1});
        out.glyph = glyphOf(cell.character);
        out.foreground = cell.foreground();
        out.background = cell.background();
        out.blink = cell.blinks();
    }
}

Frame textFrame(const TextScreen& screen) {
    Frame frame;
    for (int row = 0; row < Frame::rows; ++row) textRow(screen, row, frame);
    return frame;
}

void copyGraphics(const GraphicsScreen& graphics, GraphicsImage& image) {
    image.pixels = graphics.pixels();
    for (int row = 0; row < GraphicsImage::textRows; ++row) {
        for (int column = 0; column < GraphicsImage::textColumns; ++column) {
            const auto code = graphics.textAt(TextPosition{row + 1, column + 1});
            image.text[row * GraphicsImage::textColumns + column] = code ? glyphOf(*code) : 0;
        }
    }
    for (int n = 0; n < 4; ++n) image.shown[n] = static_cast<std::uint8_t>(graphics.shownColor(n));
}

}  // namespace vk
