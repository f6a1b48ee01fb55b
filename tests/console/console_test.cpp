/*
 * Drives the console with queued keys on fake devices and checks both what it returns and what is
 * left on the 80-column screen. Each test builds its own Fixture, places the cursor where the
 * position matters, and queues keys or sets a pending flag before the console call that consumes
 * them. The first tests cover number entry and its refusals, then text entry, and the last ones
 * breaks and pauses. Screen rows, columns and the cursor are numbered from 1.
 */
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/builtin_lists.hpp"
#include "support/case_name.hpp"
#include "support/fake_devices.hpp"

namespace vk {
namespace {

using test::paddedRow;
using test::PrintTo;
using test::rowText;
namespace key = test::keys;

struct Fixture {
    // Declared before the console, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the devices outlive their user.
    test::FakeDevices devices;
    Console console{devices, ValueLists(builtinListLines())};

    Fixture() {
        console.screen().setTextWidth(80);
        console.screen().setColors(15, 1);
        // Leaves the cursor at row 1, column 1. Tests that do not call locate count their rows
        // from there.
        console.screen().clearScreen();
    }
    void type(const std::vector<std::string>& pieces) { test::queueKeys(devices.keys, pieces); }
    std::string row(int r) const { return rowText(console.screen(), r); }
};

struct NumberCase {
    const char* name;
    std::string typed;
    float value;
};

class EnterNumberAccepts : public testing::TestWithParam<NumberCase> {};

TEST_P(EnterNumberAccepts, ValueWithoutComplaint) {
    const NumberCase& c = GetParam();
    Fixture f;
    // Starting at column 5 shows that the prompt is printed at the cursor; the expected row
    // therefore begins with four blanks.
    f.console.screen().locate(10, 5);
    f.type({c.typed, key::enter});
    EXPECT_EQ(f.console.enterNumber("V"), c.value);
    EXPECT_EQ(f.row(10), paddedRow("    V? " + c.typed));
    EXPECT_EQ(f.console.screen().cursor(), (TextPosition{11, 1}));
    // A refusal would print its message two rows below the entry, so an empty row 12 proves that
    // the text was accepted at once.
    EXPECT_EQ(f.row(12), paddedRow(""));
}

// The number is read with blanks ignored, so "1 000" is 1000 and blanks alone are 0. Both E and D
// mark an exponent, and &H10 is hexadecimal 16. A value too small to hold, such as 1E-50, becomes
// 0 without a complaint.
INSTANTIATE_TEST_SUITE_P(Texts, EnterNumberAccepts,
                         testing::Values(NumberCase{"empty", "", 0}, NumberCase{"blanks", "   ", 0},
                                         NumberCase{"exponentE", "1e3", 1000},
                                         NumberCase{"exponentD", "1D-2", 0.01f},
                                         NumberCase{"hex", "&H10", 16},
                                         NumberCase{"innerBlank", "1 000", 1000},
                                         NumberCase{"leadingPoint", ".5", 0.5f},
                                         NumberCase{"signedExponent", "-.5E+1", -5},
                                         NumberCase{"underflowIsZero", "1E-50", 0},
                                         NumberCase{"wholeWithPercent", "5%", 5},
                                         NumberCase{"trailingBlanks", " 42  ", 42},
                                         NumberCase{"roundsToSingle", "0.1", 0.1f}),
                         test::CaseName{});

struct RefusalCase {
    const char* name;
    std::string typed;
    const char* message;  // "" when only "Redo from start" is shown
};

class EnterNumberRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(EnterNumberRefuses, RedoFromStartAndAskAgainAtColumn1) {
    const RefusalCase& c = GetParam();
    Fixture f;
    f.console.screen().locate(10, 5);
    // The second answer has to be queued too, because enterNumber returns only after it has
    // accepted a value.
    f.type({c.typed, key::enter, "7", key::enter});
    EXPECT_EQ(f.console.enterNumber("V"), 7);
    // The entry is followed by an empty row, the message if there is one, "Redo from start" and
    // the new prompt at column 1. With a message that fills rows 10 to 14 and the cursor ends on
    // row 15, otherwise on row 14.
    std::vector<std::string> rows = {"    V? " + c.typed, ""};
    if (*c.message != '\0') rows.emplace_back(c.message);
    rows.emplace_back("Redo from start");
    rows.emplace_back("V? 7");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(f.row(10 + static_cast<int>(i)), paddedRow(rows[i])) << "row " << 10 + i;
    }
    EXPECT_EQ(f.console.screen().cursor(), (TextPosition{10 + static_cast<int>(rows.size()), 1}));
}

// 1E39 fits a 64-bit float but not a 32-bit one, and 1E400 fits neither; both are reported as
// Overflow before the new prompt.
INSTANTIATE_TEST_SUITE_P(Texts, EnterNumberRefuses,
                         testing::Values(RefusalCase{"trailingLetters", "12abc", ""},
                                         RefusalCase{"noNumber", "abc", ""},
                                         RefusalCase{"twoItems", "1,2", ""},
                                         RefusalCase{"secondPoint", "1.2.3", ""},
                                         RefusalCase{"loneSign", "-", ""},
                                         RefusalCase{"beyondSingle", "1E39", "Overflow"},
                                         RefusalCase{"beyondDouble", "1E400", "Overflow"},
                                         RefusalCase{"pointWithPercent", "1.5%", "Type mismatch"}),
                         test::CaseName{});

TEST(EnterNumber, AsksAgainAsOftenAsNeeded) {
    Fixture f;
    f.type({"x", key::enter, "y", key::enter, "z", key::enter, "3", key::enter});
    EXPECT_EQ(f.console.enterNumber(""), 3);
    // Each refusal takes three rows: the entry, an empty row and "Redo from start". Three of them
    // started on rows 1, 4 and 7, so the accepted entry is on row 10.
    EXPECT_EQ(f.row(10), paddedRow("? 3"));
    EXPECT_EQ(f.devices.beeps, 0);
}

TEST(EnterNumber, RefusedOnRow24ScrollsAtEveryLineFeed) {
    Fixture f;
    f.console.screen().locate(25, 1);
    // Marks row 25 to show that scrolling stops at row 24 and leaves the bottom row alone.
    f.console.screen().printText("status", ItemEnd::stay);
    f.console.screen().locate(24, 1);
    // The four line feeds follow the first entry, the empty row, "Redo from start" and the
    // accepted entry, so the last one is moved up by a single row, to 23.
    f.type({"abc", key::enter, "7", key::enter});
    EXPECT_EQ(f.console.enterNumber("V"), 7);
    // Four line feeds on row 24 scrolled the entry up four rows.
    EXPECT_EQ(f.row(20), paddedRow("V? abc"));
    EXPECT_EQ(f.row(21), paddedRow(""));
    EXPECT_EQ(f.row(22), paddedRow("Redo from start"));
    EXPECT_EQ(f.row(23), paddedRow("V? 7"));
    EXPECT_EQ(f.row(24), paddedRow(""));
    EXPECT_EQ(f.row(25), paddedRow("status"));
    EXPECT_EQ(f.console.screen().cursor(), (TextPosition{24, 1}));
}

TEST(EnterNumber, RefusedOnRow25LeavesTheEntryThere) {
    Fixture f;
    f.console.screen().locate(25, 1);
    f.type({"abc", key::enter, "7", key::enter});
    EXPECT_EQ(f.console.enterNumber("V"), 7);
    // Row 25 does not scroll, so the refused entry stays while the output goes on at row 24. "Redo
    // from start" is printed there and moved up twice, by its own line feed and by the one after
    // the 7.
    EXPECT_EQ(f.row(25), paddedRow("V? abc"));
    EXPECT_EQ(f.row(21), paddedRow(""));
    EXPECT_EQ(f.row(22), paddedRow("Redo from start"));
    EXPECT_EQ(f.row(23), paddedRow("V? 7"));
    EXPECT_EQ(f.console.screen().cursor(), (TextPosition{24, 1}));
}

TEST(EnterNumber, PromptHasNoFitCheck) {
    Fixture f;
    f.console.screen().locate(3, 78);
    f.type({"1", key::enter});
    EXPECT_EQ(f.console.enterNumber("Volts"), 1);
    // Only columns 78 to 80 are left, so the prompt is split after three letters and not moved
    // whole to the next row.
    EXPECT_EQ(f.row(3).substr(77), "Vol");
    EXPECT_EQ(f.row(4), paddedRow("ts? 1"));
}

struct TextCase {
    const char* name;
    std::string typed;
    std::string text;
};

class EnterTextAccepts : public testing::TestWithParam<TextCase> {};

TEST_P(EnterTextAccepts, TextAsTheItemHoldsIt) {
    const TextCase& c = GetParam();
    Fixture f;
    f.type({c.typed, key::enter});
    EXPECT_EQ(f.console.enterText("Part"), c.text);
    EXPECT_EQ(f.console.screen().cursor(), (TextPosition{2, 1}));
}

// Without quotes the outer blanks are dropped. A leading quote keeps commas and blanks up to the
// closing quote, or to the end of the entry if there is none. A quote further inside is an
// ordinary character.
INSTANTIATE_TEST_SUITE_P(Texts, EnterTextAccepts,
                         testing::Values(TextCase{"outerBlanksRemoved", "  L50m  ", "L50m"},
                                         TextCase{"caseKept", "c.01U", "c.01U"},
                                         TextCase{"quotedComma", "\"R1,5\"", "R1,5"},
                                         TextCase{"quotedKeepsBlanks", "  \" a b \"  ", " a b "},
                                         TextCase{"unclosedQuote", "\"R1,5", "R1,5"},
                                         TextCase{"quoteInside", "R1\"5", "R1\"5"},
                                         TextCase{"empty", "", ""}, TextCase{"blanks", "    ", ""}),
                         test::CaseName{});

struct TextRefusalCase {
    const char* name;
    std::string typed;
};

class EnterTextRefuses : public testing::TestWithParam<TextRefusalCase> {};

TEST_P(EnterTextRefuses, RedoFromStart) {
    const TextRefusalCase& c = GetParam();
    Fixture f;
    f.console.screen().locate(5, 1);
    f.type({c.typed, key::enter, "R27", key::enter});
    EXPECT_EQ(f.console.enterText("R1"), "R27");
    EXPECT_EQ(f.row(6), paddedRow(""));
    EXPECT_EQ(f.row(7), paddedRow("Redo from start"));
    EXPECT_EQ(f.row(8), paddedRow("R1? R27"));
}

// A comma outside quotes separates items, and one item is expected; text after a closing quote is
// refused as well.
INSTANTIATE_TEST_SUITE_P(Texts, EnterTextRefuses,
                         testing::Values(TextRefusalCase{"comma", "R1,5"},
                                         TextRefusalCase{"textAfterQuote", "\"R1\"5"},
                                         TextRefusalCase{"lonelyComma", ","}),
                         test::CaseName{});

TEST(ConsoleBreak, NoticedAtTheNextScreenOperation) {
    Fixture f;
    f.console.screen().locate(3, 1);
    f.console.screen().printText("ab", ItemEnd::stay);
    // Keys typed ahead of the break, there to show that handling it empties the queue.
    f.type({"x", "y"});
    f.devices.breakPending = true;
    EXPECT_THROW(f.console.screen().printText("cd", ItemEnd::stay), UserBreak);
    // The break is noticed before "cd" is printed, so "*Break*" directly follows "ab": 2 + 7
    // characters, and the cursor is at column 10.
    EXPECT_EQ(f.row(3), paddedRow("ab*Break*"));
    EXPECT_EQ(f.console.screen().cursor(), (TextPosition{3, 10}));
    EXPECT_TRUE(f.devices.keys.empty());
    // The break is handled once; the console goes on working afterwards.
    f.console.screen().printText("ok", ItemEnd::stay);
    EXPECT_EQ(f.row(3), paddedRow("ab*Break*ok"));
}

TEST(ConsoleBreak, PollKeyChecksFirstAndCtrlCIsAnOrdinaryKeyThere) {
    Fixture f;
    f.type({test::ctrl('C')});
    EXPECT_EQ(f.console.pollKey(), "\x03");
    EXPECT_EQ(f.console.pollKey(), "");
    f.type({"k"});
    f.devices.breakPending = true;
    // A key is waiting, yet the break wins, because pollKey looks for interrupts before it reads
    // the queue.
    EXPECT_THROW(f.console.pollKey(), UserBreak);
    EXPECT_EQ(f.devices.discards, 1);
}

TEST(ConsolePause, WaitsForAKeyAndDropsIt) {
    Fixture f;
    f.devices.pausePending = true;
    // Keys here arrive while the console idles, one for each idle call: "p" comes with the first
    // and "q" is still outstanding afterwards.
    f.devices.later = {"p", "q"};
    f.console.checkInterrupts();
    EXPECT_EQ(f.devices.idles, 1);
    EXPECT_TRUE(f.devices.keys.empty());  // "p" ended the pause and was dropped
    EXPECT_EQ(f.devices.later.size(), 1u);
}

TEST(ConsolePause, BreakEndsThePause) {
    Fixture f;
    f.devices.pausePending = true;
    // Raises the break only during the wait, so it is the pause loop itself that has to notice it.
    f.devices.breakWhenIdle = true;
    EXPECT_THROW(f.console.checkInterrupts(), UserBreak);
    EXPECT_EQ(f.row(1), paddedRow("*Break*"));
}

}  // namespace
}  // namespace vk
