// The page's text mirror of the screen: readable rows and the plotted curve as numbers.
#include <gtest/gtest.h>

#include "console/text_screen.hpp"
#include "platform/web/screen_text.hpp"

namespace vk {
namespace {

// Draws on a TextScreen through its print, cursor and graphics calls, takes a snapshot with
// screenText, and compares the snapshot's rows, cursor row and curve. Rows come back as UTF-8 with
// trailing blanks cut, while leading blanks stay so that columns still line up. The curve comes
// from points added to the graphics, not from what is drawn. joinedRows and curveLines then
// flatten a snapshot into one string.
TEST(ScreenText, RowsReadAsWordsWithoutFramesOrTrailingBlanks) {
    struct Case {
        const char* name;
        std::string printed;  // code page 437 codes, at row 3 column 2
        std::string row;      // row 3 of the mirror
    };
    const Case cases[] = {
        {"frame corners and lines are blanks", "\xC9\xCD\xCD\xBB", ""},
        {"words inside a frame keep their columns", "\xBA Ohm \xBA", "   Ohm"},
        {"shades and blocks are blanks", "\xB0\xB1\xB2\xDB\xDCx", "      x"},
        {"other characters as Unicode",
         "\xE6"
         "A \xF8\x03",
         " µA °♥"},
        {"a no-break space is a blank",
         "a\xFF"
         "b",
         " a b"},
    };
    for (const Case& c : cases) {
        TextScreen screen;
        // Rows and columns count from 1 here but rows[] from 0. Column 1 stays blank, so "\xBA Ohm
        // \xBA" reads as three blanks and Ohm: column 1, the frame, the printed blank.
        screen.locate(3, 2);
        screen.printText(c.printed, ItemEnd::stay);
        const ScreenText text = screenText(screen);
        ASSERT_EQ(text.rows.size(), 25u) << c.name;
        EXPECT_EQ(text.rows[2], c.row) << c.name;
        EXPECT_EQ(text.rows[0], "") << c.name;
        EXPECT_EQ(text.cursorRow, 3) << c.name;
        EXPECT_TRUE(text.curve.empty()) << c.name;
    }
}

TEST(ScreenText, FortyColumnsAndTheJoinedForm) {
    TextScreen screen;
    screen.setTextWidth(40);
    // Columns 38 to 40 take the three letters, so the text ends exactly at the right edge of the
    // last row.
    screen.locate(25, 38);
    screen.printText("end", ItemEnd::stay);
    const ScreenText text = screenText(screen);
    EXPECT_EQ(text.columns, 40);
    EXPECT_EQ(text.rows[24], std::string(37, ' ') + "end");
    const std::string joined = joinedRows(text);
    // Line feeds stand between the 25 rows, 24 in all, with none after the last.
    EXPECT_EQ(joined, std::string(24, '\n') + std::string(37, ' ') + "end");
}

TEST(ScreenText, GraphicsScreenGivesItsTextGridAndCurve) {
    TextScreen screen;
    screen.setScreenMode(1);
    screen.locate(2, 30);
    screen.printText("R=", ItemEnd::stay);
    screen.printNumber(std::int32_t{10}, ItemEnd::stay);
    screen.drawString("BM0,0M40,40");  // lines over cells are not text
    screen.graphics().addCurvePoint({2516.463f, -8.269997f});
    screen.graphics().addCurvePoint({5000.0f, 0.5f});
    const ScreenText text = screenText(screen);
    EXPECT_EQ(text.rows[0], "");
    // The blank after "R=" comes from printNumber, which leaves a place for the sign.
    EXPECT_EQ(text.rows[1], std::string(29, ' ') + "R= 10");
    const std::vector<ScreenText::Point> expected = {{"2516.463", "-8.269997"}, {"5000", ".5"}};
    EXPECT_EQ(text.curve, expected);
    EXPECT_EQ(curveLines(text), "2516.463\t-8.269997\n5000\t.5\n");

    // Clearing the graphics screen clears its curve; the text screen never shows one.
    screen.clearScreen();
    EXPECT_TRUE(screenText(screen).curve.empty());
    screen.graphics().addCurvePoint({1, 1});
    screen.setScreenMode(0);
    EXPECT_TRUE(screenText(screen).curve.empty());
}

}  // namespace
}  // namespace vk
