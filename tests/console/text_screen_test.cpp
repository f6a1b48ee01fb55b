/*
 * Drives a TextScreen through its calls and reads back the cursor, the cells and whole rows. The
 * tests start from menuScreen, a cleared 80-column screen, so what they find on it comes from
 * their own calls. Behaviour with several inputs is split into a case struct, a parameterized test
 * and an instantiation. Rows 1 to 24 form the scrolling viewport and row 25 stands outside it. A
 * cursor column one past the width means that the row is full and its wrap is still pending.
 */
#include "console/text_screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.hpp"
#include "support/fake_devices.hpp"

namespace vk {
namespace {

using test::paddedRow;
using test::PrintTo;
using test::rowText;

// Takes std::function, so the lambdas may capture the screen and the case. An exception that is
// not a Fault passes through and fails the calling test.
void expectFault(FaultKind kind, const std::function<void()>& operation) {
    try {
        operation();
        ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.kind(), kind);
    }
}

// The screen as the menu sets it up.
TextScreen menuScreen() {
    TextScreen screen;
    screen.setTextWidth(80);
    // Foreground 15 on background 1 gives attribute 1 * 16 + 15 = 0x1F. The colours are set before
    // the clear because clearScreen fills the cells with the current attribute.
    screen.setColors(15, 1);
    screen.clearScreen();
    return screen;
}

// Writes a marker text at the start of a row.
void mark(TextScreen& screen, int row, const std::string& text) {
    screen.locate(row, 1);
    // ItemEnd::stay matters here: a line feed after marking row 24 or 25 would scroll the rows
    // marked before.
    screen.printText(text, ItemEnd::stay);
}

TEST(TextScreenWrap, FilledRowLeavesTheWrapPendingUntilTheNextCharacter) {
    TextScreen screen = menuScreen();
    screen.printText(std::string(80, 'a'), ItemEnd::stay);
    // Column 81 is a state of the cursor, not a cell: the 80th character has been written, but the
    // move to row 2 waits for 'b', which lands in {2, 1} and leaves the cursor at {2, 2}.
    EXPECT_EQ(screen.cursor(), (TextPosition{1, 81}));
    screen.putCharacter('b');
    EXPECT_EQ(screen.cell({2, 1}).character, 'b');
    EXPECT_EQ(screen.cursor(), (TextPosition{2, 2}));
}

TEST(TextScreenWrap, FillingRow25DoesNotScroll) {
    TextScreen screen = menuScreen();
    mark(screen, 1, "top");
    mark(screen, 24, "row24");
    screen.locate(25, 1);
    // The 80th '=' ends in the pending state. If the wrap ran at once, the viewport would scroll
    // and "top" would be gone from row 1.
    screen.printText(std::string(80, '='), ItemEnd::stay);
    EXPECT_EQ(screen.cursor(), (TextPosition{25, 81}));
    EXPECT_EQ(rowText(screen, 1), paddedRow("top"));
    EXPECT_EQ(rowText(screen, 24), paddedRow("row24"));
    EXPECT_EQ(rowText(screen, 25), std::string(80, '='));
}

TEST(TextScreenWrap, LineFeedFromThePendingStateMovesOneRow) {
    TextScreen screen = menuScreen();
    screen.locate(5, 1);
    // The row is full at {5, 81} when the newline comes. The line feed absorbs the pending wrap;
    // doing both would end on row 7.
    screen.printText(std::string(80, 'x'), ItemEnd::newline);
    EXPECT_EQ(screen.cursor(), (TextPosition{6, 1}));
}

struct LineFeedCase {
    const char* name;
    int row;
    bool scrolls;
    TextPosition after;
};

class TextScreenLineFeed : public testing::TestWithParam<LineFeedCase> {};

TEST_P(TextScreenLineFeed, ScrollsTheViewportOnlyAtItsFoot) {
    const LineFeedCase& c = GetParam();
    TextScreen screen = menuScreen();
    mark(screen, 1, "one");
    mark(screen, 2, "two");
    mark(screen, 24, "last of viewport");
    mark(screen, 25, "status");
    screen.setColors(14, 4);  // the blanked row takes the current colours
    screen.locate(c.row, 7);
    screen.lineFeed();
    EXPECT_EQ(screen.cursor(), c.after);
    EXPECT_EQ(rowText(screen, 25), paddedRow("status"));
    // A line feed on row 25 scrolls the viewport too and takes the cursor up to row 24.
    if (c.scrolls) {
        EXPECT_EQ(rowText(screen, 1), paddedRow("two"));
        EXPECT_EQ(rowText(screen, 23), paddedRow("last of viewport"));
        EXPECT_EQ(rowText(screen, 24), paddedRow(""));
        // The new blank row has 4 * 16 + 14 = 78, while the old attribute 31 has moved up to row
        // 23 together with its text.
        EXPECT_EQ(screen.cell({24, 1}).attribute, 4 * 16 + 14);
        EXPECT_EQ(screen.cell({23, 1}).attribute, 1 * 16 + 15);
    } else {
        EXPECT_EQ(rowText(screen, 1), paddedRow("one"));
        EXPECT_EQ(rowText(screen, 24), paddedRow("last of viewport"));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TextScreenLineFeed,
                         testing::Values(LineFeedCase{"row10", 10, false, {11, 1}},
                                         LineFeedCase{"row23", 23, false, {24, 1}},
                                         LineFeedCase{"row24", 24, true, {24, 1}},
                                         LineFeedCase{"row25", 25, true, {24, 1}}),
                         test::CaseName{});

// `firstCharacter` is the first visible character, not the start of the item: a positive number
// begins with a blank sign position, so 12345 placed at column 74 shows its '1' at column 75.
struct FitCase {
    const char* name;
    int column;  // where the item starts
    PrintItem item;
    TextPosition firstCharacter;
    TextPosition after;
};

class TextScreenFit : public testing::TestWithParam<FitCase> {};

TEST_P(TextScreenFit, ItemThatDoesNotFitStartsOnTheNextRow) {
    const FitCase& c = GetParam();
    TextScreen screen = menuScreen();
    screen.locate(3, c.column);
    const TextPosition before = screen.cursor();
    screen.printItem(c.item, ItemEnd::stay);
    EXPECT_EQ(screen.cursor(), c.after);
    // Empty text writes nothing and leaves its cell blank, so the non-blank check is skipped when
    // neither the first character nor the cursor has moved.
    if (c.firstCharacter != before || c.after != before) {
        EXPECT_NE(screen.cell(c.firstCharacter).character, ' ');
    }
}

// Five characters from column 76 end at column 80 and leave the cursor at 81; six move to row 4.
// The 100-character text is wider than a row: from column 1 it wraps in place, 80 + 20, and ends
// at {4, 21}; from column 2 it takes a new row first.
INSTANTIATE_TEST_SUITE_P(
    Items, TextScreenFit,
    testing::Values(
        // ' 12345 ' is 7 wide; 5 columns are left from column 76.
        FitCase{"number7Wide5Left", 76, Number{std::int16_t{12345}}, {4, 2}, {4, 8}},
        FitCase{"number7Wide7Left", 74, Number{std::int16_t{12345}}, {3, 75}, {3, 81}},
        FitCase{"textExactFit", 76, std::string("abcde"), {3, 76}, {3, 81}},
        FitCase{"textOneTooLong", 76, std::string("abcdef"), {4, 1}, {4, 7}},
        FitCase{"wideTextAtColumn1Wraps", 1, std::string(100, 'w'), {3, 1}, {4, 21}},
        FitCase{"wideTextElsewhereStartsNewRow", 2, std::string(100, 'w'), {4, 1}, {5, 21}},
        FitCase{"emptyText", 40, std::string(), {3, 40}, {3, 40}}),
    test::CaseName{});

TEST(TextScreenFit, EmptyTextInThePendingStateDoesNotMove) {
    TextScreen screen = menuScreen();
    screen.printText(std::string(80, 'a'), ItemEnd::stay);
    screen.printText("", ItemEnd::stay);
    EXPECT_EQ(screen.cursor(), (TextPosition{1, 81}));
}

TEST(TextScreenPrint, NumbersCarryTheirSignPositionAndOneBlank) {
    TextScreen screen = menuScreen();
    screen.printNumber(Number{3.0f}, ItemEnd::stay);
    screen.printNumber(Number{-2.5f}, ItemEnd::stay);
    EXPECT_EQ(rowText(screen, 1).substr(0, 10), " 3 -2.5   ");
    EXPECT_EQ(screen.cursor(), (TextPosition{1, 9}));
}

TEST(TextScreenPrint, CharactersTakeTheColoursCurrentWhenWritten) {
    TextScreen screen = menuScreen();
    screen.putCharacter('a');
    screen.setColors(31, 9);  // white blinking on blue (9 gives 1)
    screen.putCharacter('b');
    EXPECT_EQ(screen.cell({1, 1}).attribute, 0x1F);
    EXPECT_EQ(screen.cell({1, 2}).attribute, 128 + 0x1F);
    screen.clearScreen();
    EXPECT_EQ(screen.cell({25, 80}).attribute, 128 + 0x1F);
    EXPECT_EQ(screen.cursor(), (TextPosition{1, 1}));
}

struct SpacesCase {
    const char* name;
    long count;
    int lastColumn;  // where the next character lands
};

class TextScreenSpaces : public testing::TestWithParam<SpacesCase> {};

TEST_P(TextScreenSpaces, CountIsTakenModuloTheWidth) {
    const SpacesCase& c = GetParam();
    TextScreen screen = menuScreen();
    screen.printText("a", ItemEnd::stay);
    // The 'a' leaves the cursor at column 2, so 'b' lands at 2 plus the blanks written: 81 gives
    // 81 - 80 = 1 blank and column 3, 80 gives none. A negative count writes none either; it is
    // not wrapped to 75.
    screen.printSpaces(c.count);
    screen.printText("b", ItemEnd::stay);
    EXPECT_EQ(screen.cell({1, c.lastColumn}).character, 'b');
}

INSTANTIATE_TEST_SUITE_P(Counts, TextScreenSpaces,
                         testing::Values(SpacesCase{"n78", 78, 80}, SpacesCase{"n80", 80, 2},
                                         SpacesCase{"n81", 81, 3}, SpacesCase{"negative", -5, 2},
                                         SpacesCase{"zero", 0, 2}),
                         test::CaseName{});

TEST(TextScreenSpaces, HaveNoFitCheck) {
    TextScreen screen = menuScreen();
    screen.locate(1, 79);
    // Two blanks fill columns 79 and 80 and two go to row 2. With the fit check of printItem, the
    // four would start on row 2 and end at {2, 5}.
    screen.printSpaces(4);
    EXPECT_EQ(screen.cursor(), (TextPosition{2, 3}));
}

struct LocateCase {
    const char* name;
    int row;
    int column;
    bool faults;
};

class TextScreenLocate : public testing::TestWithParam<LocateCase> {};

TEST_P(TextScreenLocate, ChecksRowAndColumnBeforeMoving) {
    const LocateCase& c = GetParam();
    TextScreen screen = menuScreen();
    // {7, 9} matches no case, so a row stored before the column is checked would show up in the
    // cursor after the fault.
    screen.locate(7, 9);
    if (c.faults) {
        expectFault(FaultKind::illegalFunctionCall, [&] { screen.locate(c.row, c.column); });
        EXPECT_EQ(screen.cursor(), (TextPosition{7, 9}));
    } else {
        screen.locate(c.row, c.column);
        EXPECT_EQ(screen.cursor(), (TextPosition{c.row, c.column}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, TextScreenLocate,
    testing::Values(LocateCase{"row26", 26, 1, true}, LocateCase{"row0", 0, 1, true},
                    LocateCase{"column81", 1, 81, true}, LocateCase{"column0", 1, 0, true},
                    LocateCase{"lastCell", 25, 80, false}, LocateCase{"firstCell", 1, 1, false}),
    test::CaseName{});

struct ColorsCase {
    const char* name;
    int foreground;
    int background;
};

class TextScreenBadColors : public testing::TestWithParam<ColorsCase> {};

TEST_P(TextScreenBadColors, FaultAndKeepTheColours) {
    const ColorsCase& c = GetParam();
    TextScreen screen = menuScreen();
    expectFault(FaultKind::illegalFunctionCall,
                [&] { screen.setColors(c.foreground, c.background); });
    screen.putCharacter('x');
    EXPECT_EQ(screen.cell({1, 1}).attribute, 0x1F);
}

INSTANTIATE_TEST_SUITE_P(Arguments, TextScreenBadColors,
                         testing::Values(ColorsCase{"foreground32", 32, 1},
                                         ColorsCase{"background16", 15, 16},
                                         ColorsCase{"negative", -1, 1}),
                         test::CaseName{});

TEST(TextScreenUsing, WritesThePictureWithoutFitCheck) {
    TextScreen screen = menuScreen();
    screen.locate(1, 78);
    // The picture gives six characters, two blanks and "3.14". Three fit in columns 78 to 80 and
    // three go to row 2, so the newline starts from {2, 4}.
    screen.printUsing("###.##", Number{3.14159f}, ItemEnd::newline);
    EXPECT_EQ(rowText(screen, 1).substr(77), "  3");
    EXPECT_EQ(rowText(screen, 2).substr(0, 4), ".14 ");
    EXPECT_EQ(screen.cursor(), (TextPosition{3, 1}));
}

TEST(TextScreenUsing, TextItemIsATypeMismatchAndWritesNothing) {
    TextScreen screen = menuScreen();
    expectFault(FaultKind::typeMismatch,
                [&] { screen.printUsing("###.##", std::string("12"), ItemEnd::stay); });
    EXPECT_EQ(rowText(screen, 1), paddedRow(""));
    EXPECT_EQ(screen.cursor(), (TextPosition{1, 1}));
}

TEST(TextScreenUsing, PictureWithoutFieldFaults) {
    TextScreen screen = menuScreen();
    expectFault(FaultKind::illegalFunctionCall,
                [&] { screen.printUsing("", Number{1.0f}, ItemEnd::stay); });
}

TEST(TextScreenModes, GraphicsScreenHasA40ColumnGrid) {
    TextScreen screen = menuScreen();
    screen.locate(10, 10);
    screen.setScreenMode(1);
    EXPECT_EQ(screen.width(), 40);
    EXPECT_EQ(screen.cursor(), (TextPosition{1, 1}));
    expectFault(FaultKind::illegalFunctionCall, [&] { screen.locate(1, 41); });
    // The 41st 'g' wraps to {2, 1}. The line feed on row 24 then scrolls that 'g' up to {1, 1} and
    // brings the empty row 3 to row 2, where textAt gives nullopt.
    screen.printText(std::string(41, 'g'), ItemEnd::stay);
    EXPECT_EQ(screen.graphics().textAt({1, 40}), std::optional<std::uint8_t>('g'));
    EXPECT_EQ(screen.graphics().textAt({2, 1}), std::optional<std::uint8_t>('g'));
    EXPECT_EQ(screen.cursor(), (TextPosition{2, 2}));
    screen.locate(24, 1);
    screen.lineFeed();
    EXPECT_EQ(screen.graphics().textAt({1, 1}), std::optional<std::uint8_t>('g'));
    EXPECT_EQ(screen.graphics().textAt({2, 1}), std::nullopt);
}

TEST(TextScreenModes, GraphicsRow25Column40WaitsForTheNextCharacterToScroll) {
    TextScreen screen = menuScreen();
    screen.setScreenMode(1);
    screen.locate(2, 1);
    screen.printText("t", ItemEnd::stay);
    screen.locate(25, 40);
    screen.printText("A", ItemEnd::stay);
    EXPECT_EQ(screen.cursor(), (TextPosition{25, 41}));
    EXPECT_EQ(screen.graphics().textAt({2, 1}), std::optional<std::uint8_t>('t'));
    // 'A' left the wrap pending on row 25. Now 'B' runs it: rows 1 to 24 scroll, which takes 't'
    // from row 2 to row 1, 'A' stays on row 25, and 'B' is written at {24, 1}.
    screen.printText("B", ItemEnd::stay);
    EXPECT_EQ(screen.graphics().textAt({1, 1}), std::optional<std::uint8_t>('t'));
    EXPECT_EQ(screen.graphics().textAt({24, 1}), std::optional<std::uint8_t>('B'));
    EXPECT_EQ(screen.graphics().textAt({25, 40}), std::optional<std::uint8_t>('A'));
    EXPECT_EQ(screen.cursor(), (TextPosition{24, 2}));
}

TEST(TextScreenModes, SelectingTheShownScreenChangesNothing) {
    TextScreen screen = menuScreen();
    screen.printText("kept", ItemEnd::stay);
    // Both calls name what is already in effect, so they must neither clear the screen nor move
    // the cursor.
    screen.setScreenMode(0);
    screen.setTextWidth(80);
    EXPECT_EQ(screen.cursor(), (TextPosition{1, 5}));
    EXPECT_EQ(rowText(screen, 1), paddedRow("kept"));
}

TEST(TextScreenModes, MenuSequenceRestoresThe80ColumnScreen) {
    TextScreen screen = menuScreen();
    screen.setScreenMode(1);
    screen.setScreenMode(0);
    screen.setTextWidth(80);
    screen.setColors(15, 1);
    screen.clearScreen();
    EXPECT_EQ(screen.width(), 80);
    EXPECT_EQ(screen.cell({25, 80}).attribute, 0x1F);
    expectFault(FaultKind::illegalFunctionCall, [&] { screen.drawString("D8"); });
    expectFault(FaultKind::illegalFunctionCall, [&] { screen.setScreenMode(2); });
}

TEST(TextScreenHook, RunsBeforeEveryOperationAndCanStopIt) {
    TextScreen screen = menuScreen();
    int calls = 0;
    screen.setOperationHook([&] {
        // The hook runs once per call, not per character: locate is 1, "ab" is 2 and "cd" is 3.
        // Its exception leaves printText before anything is written, so row 2 keeps just "ab".
        if (++calls == 3) throw std::runtime_error("break");
    });
    screen.locate(2, 2);
    screen.printText("ab", ItemEnd::stay);
    EXPECT_THROW(screen.printText("cd", ItemEnd::stay), std::runtime_error);
    EXPECT_EQ(rowText(screen, 2), paddedRow(" ab"));
}

}  // namespace
}  // namespace vk
