// The pointer driver's reading from the terminal's mouse reports.
#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/terminal/terminal_pointer.hpp"

namespace vk {
namespace {

// Rows run in order on one tracker, so a row's expected reading also depends on the reports before
// it.
struct Step {
    const char* name;
    MouseReport report;  // applied before the reading
    // When false, the row reads again with no new report: a held button stays 1, a finished click
    // drops to 0.
    bool apply;
    // x and y are column and row times 8, so cell 79, 24 reads 632, 192. Buttons add up: left 1,
    // right 2, middle 4.
    int x, y, buttons;  // the reading
};

TEST(PointerTracker, PressReleaseAndMotion) {
    const Step steps[] = {
        {"start", {}, false, 0, 0, 0},
        {"motion to row 6", {10, 6, REPORT_MOUSE_POSITION}, true, 80, 48, 0},
        {"left press", {10, 6, BUTTON1_PRESSED}, true, 80, 48, 1},
        {"held", {}, false, 80, 48, 1},
        {"left release", {10, 6, BUTTON1_RELEASED}, true, 80, 48, 0},
        {"right press on row 25", {79, 24, BUTTON3_PRESSED}, true, 632, 192, 2},
        {"middle too", {79, 24, BUTTON2_PRESSED}, true, 632, 192, 6},
        {"right release", {79, 24, BUTTON3_RELEASED}, true, 632, 192, 4},
        {"middle release", {79, 24, BUTTON2_RELEASED}, true, 632, 192, 0},
        {"outside the 80 x 25 cells", {120, 40, REPORT_MOUSE_POSITION}, true, 632, 192, 0},
        {"a click in one report", {0, 4, BUTTON1_CLICKED}, true, 0, 32, 1},
        {"the click is read once", {}, false, 0, 32, 0},
    };
    PointerTracker tracker;
    EXPECT_FALSE(tracker.known());
    for (const Step& s : steps) {
        if (s.apply) tracker.apply(s.report);
        // Read just once per row, because reading uses up a click.
        const PointerReading r = tracker.read();
        EXPECT_EQ(r.x, s.x) << s.name;
        EXPECT_EQ(r.y, s.y) << s.name;
        EXPECT_EQ(r.buttons, s.buttons) << s.name;
    }
}

// A press and its release that arrive before the next reading still show as one press.
TEST(PointerTracker, PressAndReleaseBetweenReadings) {
    PointerTracker tracker;
    tracker.apply({5, 8, BUTTON1_PRESSED});
    tracker.apply({5, 8, BUTTON1_RELEASED});
    EXPECT_EQ(tracker.read().buttons, 1);
    // The first reading consumed the latched press, so the release shows now.
    EXPECT_EQ(tracker.read().buttons, 0);
    EXPECT_EQ(tracker.row(), 8);
    EXPECT_TRUE(tracker.known());
    tracker.apply({5, 8, BUTTON1_PRESSED});
    // Drops the press before it is read; otherwise the next reading would be 1.
    tracker.reset();
    EXPECT_EQ(tracker.read().buttons, 0);
}

}  // namespace
}  // namespace vk
