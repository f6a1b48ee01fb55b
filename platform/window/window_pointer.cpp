/*
 * Holds the latest pointer position and button state between mouse events and reads. The position
 * stays in image pixels and is divided into cells only on request, so it remains valid when the
 * column count changes.
 */
#include "platform/window/window_pointer.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "console/text_screen.hpp"
#include "platform/window/window_render.hpp"

namespace vk {

namespace {

constexpr int unitsPerCell = 8;
constexpr int cellHeight = textImageHeight / TextScreen::rows;

struct ButtonBit {
    int sdlButton;
    int bit;
};

constexpr std::array buttonBits = {ButtonBit{SDL_BUTTON_LEFT, 1}, ButtonBit{SDL_BUTTON_RIGHT, 2},
                                   ButtonBit{SDL_BUTTON_MIDDLE, 4}};

}  // namespace

int pointerButtonBit(int sdlButton) {
    for (const ButtonBit& b : buttonBits) {
        if (b.sdlButton == sdlButton) return b.bit;
    }
    return 0;
}

void WindowPointer::moveTo(int x, int y) {
    known_ = true;
    // Stopping at 639 keeps the column in range: at 80 columns, 639 / 8 + 1 = 80.
    x_ = std::clamp(x, 0, textImageWidth - 1);
    y_ = std::clamp(y, 0, textImageHeight - 1);
}

void WindowPointer::press(int bit) {
    buttons_ |= bit;
    // Release leaves this bit set; only read and reset clear it.
    pressedSinceRead_ |= bit;
}

void WindowPointer::release(int bit) {
    buttons_ &= ~bit;
}

void WindowPointer::reset() {
    buttons_ = 0;
    pressedSinceRead_ = 0;
}

PointerReading WindowPointer::read(int columns) {
    const TextPosition at = cell(columns).value_or(TextPosition{});
    // At 40 columns a cell is 16 pixels wide, so x = 100 falls in column 7 and reads as 48.
    PointerReading reading{(at.column - 1) * unitsPerCell, (at.row - 1) * unitsPerCell,
                           buttons_ | pressedSinceRead_};
    pressedSinceRead_ = 0;
    return reading;
}

std::optional<TextPosition> WindowPointer::cell(int columns) const {
    if (!known_) return std::nullopt;
    // columns must lie between 1 and the image width, or one of the divisions is by zero.
    const int cellWidth = textImageWidth / columns;
    return TextPosition{y_ / cellHeight + 1, x_ / cellWidth + 1};
}

}  // namespace vk
