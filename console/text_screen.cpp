/*
 * Keeps the text cells, colours and cursor, and hands output over to the graphics screen in mode
 * 1. Printing goes through writeText and writeCharacter, which wrap by calling newLine, and that
 * scrolls at the bottom of the viewport. The mode, width, colour, clear and cursor-moving
 * operations call the hook before they check their arguments. Column width + 1 is a legal cursor
 * state: the row is full and the wrap still pending.
 */
#include "console/text_screen.hpp"

#include <algorithm>
#include <string>
#include <variant>

#include "console/number_format.hpp"

namespace vk {

namespace {

constexpr int viewportLastRow = 24;

[[noreturn]] void illegalCall() {
    throw Fault(FaultKind::illegalFunctionCall);
}

std::size_t cellIndex(TextPosition at) {
    // The row stride stays 80 whatever the width: at 40 columns, row 2 column 1 is still cell 80.
    return static_cast<std::size_t>((at.row - 1) * TextScreen::maxColumns + (at.column - 1));
}

}  // namespace

TextScreen::TextScreen() {
    blankCells();
}

void TextScreen::callHook() const {
    if (hook_) hook_();
}

std::uint8_t TextScreen::attribute() const {
    const int blink = foreground_ >= 16 ? 128 : 0;
    // Foreground 20 on background 1 gives 16 + 4 + 128 = 148: the low four bits carry the colour,
    // the top bit the blinking.
    return static_cast<std::uint8_t>(background_ * 16 + (foreground_ & 15) + blink);
}

void TextScreen::touchAll() {
    ++revision_;
    rowRevisions_.fill(revision_);
}

void TextScreen::blankCells() {
    cells_.fill(Cell{' ', attribute()});
    touchAll();
}

void TextScreen::setScreenMode(int mode) {
    callHook();
    if (mode != 0 && mode != 1) illegalCall();
    if (mode == mode_) return;
    mode_ = mode;
    touchAll();
    if (mode_ == 1) {
        width_ = GraphicsScreen::textColumns;
        graphics_.clear();
    } else {
        // The width set by mode 1 stays in force here; setTextWidth has to bring back 80.
        blankCells();
    }
    cursor_ = {1, 1};
}

void TextScreen::setTextWidth(int columns) {
    callHook();
    if (columns != 40 && columns != 80) illegalCall();
    // The graphics screen's text grid is 40 columns and cannot change.
    if (mode_ == 1) {
        if (columns != GraphicsScreen::textColumns) illegalCall();
        return;
    }
    if (columns == width_) return;
    width_ = columns;
    blankCells();
    cursor_ = {1, 1};
}

void TextScreen::setColors(int first, int second) {
    callHook();
    if (mode_ == 1) {
        graphics_.setColors(first, second);
        return;
    }
    if (first < 0 || first > 31 || second < 0 || second > 15) illegalCall();
    foreground_ = first;
    // Backgrounds 8 to 15 are accepted but fold onto 0 to 7, so 9 shows as 1.
    background_ = second & 7;
}

void TextScreen::clearScreen() {
    callHook();
    if (mode_ == 1) {
        graphics_.clear();
    } else {
        blankCells();
    }
    cursor_ = {1, 1};
}

void TextScreen::locate(int row, int column) {
    callHook();
    if (row < 1 || row > rows || column < 1 || column > width_) illegalCall();
    cursor_ = {row, column};
}

void TextScreen::placeCursor(TextPosition at) {
    callHook();
    if (at.row < 1 || at.row > rows || at.column < 1 || at.column > width_ + 1) illegalCall();
    cursor_ = at;
}

void TextScreen::printItem(const PrintItem& item, ItemEnd end) {
    if (const auto* text = std::get_if<std::string>(&item)) {
        printText(*text, end);
    } else {
        printNumber(std::get<Number>(item), end);
    }
}

void TextScreen::printText(std::string_view text, ItemEnd end) {
    callHook();
    const auto used = static_cast<std::size_t>(cursor_.column - 1);
    const auto left = static_cast<std::size_t>(width_) - used;
    // A text too long for the rest of the row starts on the next one, but from column 1 it simply
    // wraps. At width 80 and column 75 six characters fit; a seventh moves the whole text down.
    if (text.size() > left && used > 0) newLine();
    writeText(text);
    applyEnd(end);
}

void TextScreen::printNumber(const Number& value, ItemEnd end) {
    // formatFree runs first: a fault there leaves the screen untouched.
    const std::string text = formatFree(value) + ' ';
    printText(text, end);
}

void TextScreen::printSpaces(long n) {
    callHook();
    if (n <= 0) return;
    // Whole rows drop out: at width 80, a count of 85 prints 5 spaces and 80 prints none.
    const long count = n % width_;
    for (long i = 0; i < count; ++i) writeCharacter(' ');
}

void TextScreen::printUsing(std::string_view picture, const PrintItem& item, ItemEnd end) {
    callHook();
    const auto* number = std::get_if<Number>(&item);
    if (number == nullptr) throw Fault(FaultKind::typeMismatch);
    // The layout is finished before anything is written. There is no fit test as in printText, so
    // a long result wraps mid-text at the right edge.
    const std::string text = layoutPicture(picture, *number);
    writeText(text);
    applyEnd(end);
}

void TextScreen::drawString(std::string_view commands) {
    callHook();
    if (mode_ != 1) illegalCall();
    graphics_.drawString(commands);
}

void TextScreen::putCharacter(std::uint8_t code) {
    callHook();
    writeCharacter(code);
}

void TextScreen::lineFeed() {
    callHook();
    newLine();
}

Cell TextScreen::cell(TextPosition at) const {
    if (at.row < 1 || at.row > rows || at.column < 1 || at.column > maxColumns) return Cell{};
    return cells_[cellIndex(at)];
}

void TextScreen::showCursor(CursorShape shape) {
    cursorVisible_ = true;
    cursorShape_ = shape;
}

void TextScreen::hideCursor() {
    cursorVisible_ = false;
}

void TextScreen::writeCharacter(std::uint8_t code) {
    // The wrap waits for the next character, so filling the last column neither scrolls the screen
    // nor leaves an empty row when a newline follows.
    if (cursor_.column > width_) newLine();
    if (mode_ == 1) {
        graphics_.putCharacter(cursor_, code);
    } else {
        cells_[cellIndex(cursor_)] = Cell{code, attribute()};
        touchRow(cursor_.row);
    }
    ++cursor_.column;
}

void TextScreen::writeText(std::string_view text) {
    for (const char c : text) writeCharacter(static_cast<std::uint8_t>(c));
}

void TextScreen::newLine() {
    // The cursor can be placed on row 25, below the viewport; a newline from there scrolls too and
    // returns it to row 24.
    if (cursor_.row >= viewportLastRow) {
        scrollViewport();
        cursor_ = {viewportLastRow, 1};
    } else {
        cursor_ = {cursor_.row + 1, 1};
    }
}

void TextScreen::scrollViewport() {
    if (mode_ == 1) {
        graphics_.scrollText();
        return;
    }
    for (int row = 1; row <= viewportLastRow; ++row) touchRow(row);
    const auto rowCells = static_cast<std::ptrdiff_t>(maxColumns);
    const auto first = cells_.begin();
    // Rows 2 to 24 move up one. The ranges overlap, which std::copy allows because the destination
    // begins before the source.
    std::copy(first + rowCells, first + viewportLastRow * rowCells, first);
    std::fill(first + (viewportLastRow - 1) * rowCells, first + viewportLastRow * rowCells,
              Cell{' ', attribute()});
}

void TextScreen::applyEnd(ItemEnd end) {
    if (end == ItemEnd::newline) newLine();
}

}  // namespace vk
