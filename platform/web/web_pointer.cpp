/*
 * Turns pixel positions and button events into driver readings and screen cells. One pixel
 * position is stored, and read and cell divide it by a cell size worked out from the column count
 * passed in, so a change of screen width needs no new pointer event.
 */
#include "platform/web/web_pointer.hpp"

#include <algorithm>
#include <array>

#include "console/text_screen.hpp"

namespace vk {

namespace {

constexpr int unitsPerCell = 8;
constexpr int cellHeight = WebPointer::imageHeight / TextScreen::rows;

constexpr std::array<int, 3> buttonBits = {1, 4, 2};  // by DOM button number

}  // namespace

int webButtonBit(int domButton) {
    if (domButton < 0 || domButton >= static_cast<int>(buttonBits.size())) return 0;
    return buttonBits[static_cast<std::size_t>(domButton)];
}

void WebPointer::moveTo(int x, int y) {
    known_ = true;
    inside_ = true;
    x_ = std::clamp(x, 0, imageWidth - 1);
    y_ = std::clamp(y, 0, imageHeight - 1);
}

void WebPointer::press(int bit) {
    buttons_ |= bit;
    pressedSinceRead_ |= bit;
}

void WebPointer::release(int bit) {
    buttons_ &= ~bit;
}

void WebPointer::leave() {
    inside_ = false;
}

// Only the buttons are forgotten; the position stays known.
void WebPointer::reset() {
    buttons_ = 0;
    pressedSinceRead_ = 0;
}

PointerReading WebPointer::read(int columns) {
    // columns must not be 0. With 40 columns a cell is 16 wide, so x = 639 reads as 39 * 8 = 312;
    // with 80 it reads as 632.
    const int cellWidth = imageWidth / columns;
    const PointerReading reading{known_ ? x_ / cellWidth * unitsPerCell : 0,
                                 known_ ? y_ / cellHeight * unitsPerCell : 0,
                                 buttons_ | pressedSinceRead_};
    pressedSinceRead_ = 0;
    return reading;
}

std::optional<TextPosition> WebPointer::cell(int columns) const {
    if (!known_ || !inside_) return std::nullopt;
    const int cellWidth = imageWidth / columns;
    return TextPosition{y_ / cellHeight + 1, x_ / cellWidth + 1};
}

}  // namespace vk
