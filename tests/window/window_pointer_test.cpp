// The pointer driver state from window mouse events: cells, driver units and buttons.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/window/window_pointer.hpp"

namespace vk {
namespace {

// Feeds mouse positions and button changes to a WindowPointer and checks the readings and the text
// cell it gives back. Positions are image pixels, and the column count is passed only when
// reading, so one position can be read for 80 or 40 columns. Buttons are bits that last while
// held, and a click that is over before a reading is still reported once.
struct PositionCase {
    const char* name;
    int x, y, columns;
    int unitsX, unitsY;
    TextPosition cell;
};

// Row 5: y = 79 lies in cell row 4 from 0, so 4 * 8 = 32 units; x = 300 lies in column 37 from 0,
// so 296. With 40 columns a cell is 16 pixels wide: 639 gives column 39 from 0 and 312 units.
TEST(WindowPointer, PositionsInEightUnitsPerCell) {
    const PositionCase cases[] = {
        {"top left", 0, 0, 80, 0, 0, {1, 1}},
        {"row 5 (option 1), lower half of the cell", 300, 4 * 16 + 15, 80, 296, 32, {5, 38}},
        {"row 13", 100, 12 * 16 + 8, 80, 96, 96, {13, 13}},
        {"bottom right", 639, 399, 80, 632, 192, {25, 80}},
        {"beyond the image clamps", 900, -20, 80, 632, 0, {1, 80}},
        {"40 columns: 16 pixels per cell, rows unchanged", 639, 12 * 16 + 8, 40, 312, 96, {13, 40}},
    };
    for (const PositionCase& c : cases) {
        WindowPointer pointer;
        pointer.moveTo(c.x, c.y);
        const PointerReading reading = pointer.read(c.columns);
        EXPECT_EQ(reading.x, c.unitsX) << c.name;
        EXPECT_EQ(reading.y, c.unitsY) << c.name;
        EXPECT_EQ(pointer.cell(c.columns), c.cell) << c.name;
    }
}

TEST(WindowPointer, UnknownUntilSeen) {
    WindowPointer pointer;
    // No cell is known before the first move, though a reading still gives 0,0.
    EXPECT_EQ(pointer.cell(80), std::nullopt);
    const PointerReading reading = pointer.read(80);
    EXPECT_EQ(reading.x, 0);
    EXPECT_EQ(reading.y, 0);
    EXPECT_EQ(reading.buttons, 0);
}

TEST(WindowPointer, ButtonsHeldAndQuickClicksKept) {
    EXPECT_EQ(pointerButtonBit(SDL_BUTTON_LEFT), 1);
    EXPECT_EQ(pointerButtonBit(SDL_BUTTON_RIGHT), 2);
    EXPECT_EQ(pointerButtonBit(SDL_BUTTON_MIDDLE), 4);
    // Further buttons have no bit and so add nothing to a reading.
    EXPECT_EQ(pointerButtonBit(SDL_BUTTON_X1), 0);

    WindowPointer pointer;
    pointer.press(1);
    pointer.press(4);
    // Left 1 and middle 4 together.
    EXPECT_EQ(pointer.read(80).buttons, 5);
    pointer.release(1);
    EXPECT_EQ(pointer.read(80).buttons, 4) << "held";
    pointer.release(4);
    EXPECT_EQ(pointer.read(80).buttons, 0);

    // Pressed and let go between two readings: seen once, then gone.
    pointer.press(2);
    pointer.release(2);
    EXPECT_EQ(pointer.read(80).buttons, 2);
    EXPECT_EQ(pointer.read(80).buttons, 0);

    pointer.press(1);
    // Reset forgets a button even though it was never released.
    pointer.reset();
    EXPECT_EQ(pointer.read(80).buttons, 0);
}

}  // namespace
}  // namespace vk
