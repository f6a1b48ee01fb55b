/*
 * Folds mouse reports into a pointer position and button state: apply updates them, and read
 * returns them in driver units and clears the presses gathered since the previous read.
 */
#include "platform/terminal/terminal_pointer.hpp"

#define NCURSES_NOMACROS
#include <curses.h>

#include <algorithm>
#include <array>

namespace vk {

namespace {

struct ButtonEvents {
    int bit;  // driver bit: 1 left, 2 right, 4 middle
    mmask_t pressed;
    mmask_t released;
    mmask_t clicked;  // clicks, double and triple clicks
};

const std::array buttons = {
    ButtonEvents{1, BUTTON1_PRESSED, BUTTON1_RELEASED,
                 BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED},
    ButtonEvents{2, BUTTON3_PRESSED, BUTTON3_RELEASED,
                 BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED},
    ButtonEvents{4, BUTTON2_PRESSED, BUTTON2_RELEASED,
                 BUTTON2_CLICKED | BUTTON2_DOUBLE_CLICKED | BUTTON2_TRIPLE_CLICKED},
};

constexpr int unitsPerCell = 8;

}  // namespace

void PointerTracker::apply(const MouseReport& report) {
    known_ = true;
    // Keeps the cell on an 80 x 25 screen: column 100 becomes 79, which read gives as 632.
    row_ = std::clamp(report.row, 0, 24);
    column_ = std::clamp(report.column, 0, 79);
    const auto events = static_cast<mmask_t>(report.events);
    for (const ButtonEvents& b : buttons) {
        // A click sets only this mask, so it shows as down for one reading and leaves no button
        // held.
        if (events & (b.pressed | b.clicked)) pressedSinceRead_ |= b.bit;
        if (events & b.pressed) buttons_ |= b.bit;
        // Handled after the press, so a report holding both leaves the button up, though the next
        // read still shows it.
        if (events & b.released) buttons_ &= ~b.bit;
    }
}

PointerReading PointerTracker::read() {
    PointerReading reading{column_ * unitsPerCell, row_ * unitsPerCell,
                           buttons_ | pressedSinceRead_};
    pressedSinceRead_ = 0;
    return reading;
}

void PointerTracker::reset() {
    buttons_ = 0;
    pressedSinceRead_ = 0;
}

}  // namespace vk
