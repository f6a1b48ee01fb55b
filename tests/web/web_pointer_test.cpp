// The browser pointer: positions to driver units and cells, buttons and quick taps.
#include <gtest/gtest.h>

#include "platform/web/web_pointer.hpp"

namespace vk {
namespace {

// Moves and presses a WebPointer as the page would, then checks what read and cell report. Both
// take the column count at the time of the call, since the same canvas position falls in a
// different cell at 40 columns than at 80.
TEST(WebPointer, PositionsAreCellsOfTheShownScreen) {
    struct Case {
        const char* name;
        int x, y, columns;
        PointerReading expected;
        TextPosition cell;
    };
    // At 80 columns a cell is 8 x 16 canvas pixels: x 100 is cell 12 and y 64 is cell 4, counted
    // from 0. The reading is 8 times each, 96 and 32; the text position counts from 1, row 5 and
    // column 13.
    const Case cases[] = {
        {"top left", 0, 0, 80, {0, 0, 0}, {1, 1}},
        {"row 5 of the text screen", 100, 64, 80, {96, 32, 0}, {5, 13}},
        {"last cell", 639, 399, 80, {632, 192, 0}, {25, 80}},
        {"outside clamps to the edge", 900, -5, 80, {632, 0, 0}, {1, 80}},
        {"graphics screen cells are twice as wide", 639, 399, 40, {312, 192, 0}, {25, 40}},
    };
    for (const Case& c : cases) {
        WebPointer pointer;
        pointer.moveTo(c.x, c.y);
        const PointerReading reading = pointer.read(c.columns);
        EXPECT_EQ(reading.x, c.expected.x) << c.name;
        EXPECT_EQ(reading.y, c.expected.y) << c.name;
        EXPECT_EQ(pointer.cell(c.columns), c.cell) << c.name;
    }
}

TEST(WebPointer, ATapBetweenReadsStillShowsAsAPress) {
    WebPointer pointer;
    pointer.moveTo(10, 10);
    pointer.press(webButtonBit(0));
    pointer.release(webButtonBit(0));
    EXPECT_EQ(pointer.read(80).buttons, 1);
    // The first read used up the remembered tap.
    EXPECT_EQ(pointer.read(80).buttons, 0);
}

TEST(WebPointer, ButtonsAndLeaving) {
    EXPECT_EQ(webButtonBit(0), 1);
    EXPECT_EQ(webButtonBit(1), 4) << "middle";
    EXPECT_EQ(webButtonBit(2), 2) << "secondary";
    EXPECT_EQ(webButtonBit(3), 0);
    WebPointer pointer;
    EXPECT_EQ(pointer.cell(80), std::nullopt) << "not seen yet";
    pointer.moveTo(20, 20);
    pointer.press(2);
    pointer.leave();
    EXPECT_EQ(pointer.cell(80), std::nullopt);
    // Leaving forgets the position but not the buttons; only reset clears those here.
    EXPECT_EQ(pointer.read(80).buttons, 2) << "a held button stays down off the canvas";
    pointer.reset();
    EXPECT_EQ(pointer.read(80).buttons, 0);
}

}  // namespace
}  // namespace vk
