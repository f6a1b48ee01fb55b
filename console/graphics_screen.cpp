/*
 * Keeps an array of colour numbers and, beside it, a grid of the character codes last printed, and
 * changes both together when text is printed or scrolled. Lines come in through drawString, whose
 * interpreter calls plot; that sets pixels and leaves the text grid alone. Changes to the picture
 * raise one shared revision counter and stamp the text rows they touch, so a reader can compare
 * stamps to find the rows that changed.
 */
#include "console/graphics_screen.hpp"

#include <algorithm>

#include "console/draw_string.hpp"
#include "console/font8x8.hpp"
#include "console/number_model.hpp"

namespace vk {

namespace {

constexpr int cellSize = 8;
constexpr int drawingColor = 3;
constexpr int scrolledRows = 24;  // text rows 1..24 scroll; row 25 never does
// Lies outside 0..255, so that code 0 can still be recorded as a printed character.
constexpr std::int16_t emptyCell = -1;

// PC colours of colour numbers 1..3 for palettes 0 (green, red, brown) and 1 (cyan, magenta,
// white), in their normal forms and in the bright forms shown over backgrounds 8 to 15.
constexpr int paletteColors[2][3] = {{2, 4, 6}, {3, 5, 15}};
constexpr int brightPaletteColors[2][3] = {{10, 12, 14}, {11, 13, 15}};
constexpr int brightBackground = 8;

}  // namespace

GraphicsScreen::GraphicsScreen() {
    clear();
}

void GraphicsScreen::touchAll() {
    ++revision_;
    rowRevisions_.fill(revision_);
}

// Background and palette are not reset here; they survive a clear.
void GraphicsScreen::clear() {
    touchAll();
    pixels_.fill(0);
    text_.fill(emptyCell);
    curve_.clear();
    penX_ = 160;
    penY_ = 100;
    accumulatorX_ = 128;
    accumulatorY_ = 128;
    turned_ = false;
    turnC_ = 1;
    turnP_ = 0;
    turnQ_ = 0;
    blankPrefix_ = false;
    returnPrefix_ = false;
}

void GraphicsScreen::setColors(int background, int palette) {
    if (background < 0 || background > 255 || palette < 0 || palette > 255) {
        throw Fault(FaultKind::illegalFunctionCall);
    }
    // Pixels hold colour numbers, not colours, so new colours can alter the look of the whole
    // screen without changing a pixel; every row has to be stamped.
    touchAll();
    background_ = background % 16;
    palette_ = palette % 2;
}

bool GraphicsScreen::onScreen(PixelPosition at) {
    return at.x >= 0 && at.x < width && at.y >= 0 && at.y < height;
}

int GraphicsScreen::cellIndex(TextPosition cell) {
    if (cell.row < 1 || cell.row > textRows || cell.column < 1 || cell.column > textColumns) {
        return -1;
    }
    return (cell.row - 1) * textColumns + (cell.column - 1);
}

void GraphicsScreen::plot(PixelPosition at) {
    if (!onScreen(at)) return;
    pixels_[at.y * width + at.x] = drawingColor;
    touchPixelRow(at.y);
}

void GraphicsScreen::putCharacter(TextPosition cell, std::uint8_t code) {
    int index = cellIndex(cell);
    if (index < 0) return;
    const auto& rows = glyphRows(code);
    int left = (cell.column - 1) * cellSize;
    int top = (cell.row - 1) * cellSize;
    // The cell lies within one text row, so stamping its top pixel row covers all eight.
    touchPixelRow(top);
    for (int r = 0; r < cellSize; ++r) {
        for (int c = 0; c < cellSize; ++c) {
            bool set = (rows[r] >> (7 - c)) & 1;
            pixels_[(top + r) * width + left + c] = set ? drawingColor : 0;
        }
    }
    text_[index] = code;
}

void GraphicsScreen::scrollText() {
    constexpr int scrolledPixelRows = scrolledRows * cellSize;
    for (int row = 0; row < scrolledRows; ++row) touchPixelRow(row * cellSize);
    auto first = pixels_.begin();
    // Copying forwards works for this overlap because the destination starts before the source.
    // Pixel rows 8..191 land on 0..183, and the fill then blanks 184..191.
    std::copy(first + cellSize * width, first + scrolledPixelRows * width, first);
    std::fill(first + (scrolledPixelRows - cellSize) * width, first + scrolledPixelRows * width, 0);
    auto text = text_.begin();
    std::copy(text + textColumns, text + scrolledRows * textColumns, text);
    std::fill(text + (scrolledRows - 1) * textColumns, text + scrolledRows * textColumns,
              emptyCell);
}

void GraphicsScreen::drawString(std::string_view commands) {
    DrawStringInterpreter(*this).run(commands);
}

int GraphicsScreen::pixel(PixelPosition at) const {
    return onScreen(at) ? pixels_[at.y * width + at.x] : 0;
}

int GraphicsScreen::shownColor(int colorNumber) const {
    if (colorNumber <= 0 || colorNumber > 3) return background_;
    // Colour number 2 of palette 0 shows as 4 over background 0 and as 12 over background 8.
    const auto& colors = background_ >= brightBackground ? brightPaletteColors : paletteColors;
    return colors[palette_][colorNumber - 1];
}

std::optional<std::uint8_t> GraphicsScreen::textAt(TextPosition cell) const {
    int index = cellIndex(cell);
    if (index < 0 || text_[index] == emptyCell) return std::nullopt;
    return static_cast<std::uint8_t>(text_[index]);
}

}  // namespace vk
