/*
 * Feeds keys to LineEditor through fake devices and checks the returned line, the screen rows, the
 * beeps and the cursor. Fixture joins the devices to a real Console, and its edit() queues keys as
 * typed ahead before running a new editor on that console. Keys put in devices.later arrive only
 * once the editor waits, and each wait records whether the cursor was shown and in which shape.
 * Tests of echo therefore use queued keys, while tests of the cursor hold keys back to force a
 * wait. A line ends with Enter, or with a UserBreak when a break comes first.
 */
#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/builtin_lists.hpp"
#include "console/console.hpp"
#include "support/case_name.hpp"
#include "support/fake_devices.hpp"

namespace vk {
namespace {

using test::ctrl;
using test::paddedRow;
using test::PrintTo;
using test::rowText;
namespace key = test::keys;

// The console is built from the devices, so they have to be declared first: members are
// constructed in that order and destroyed in reverse. The constructor sets 80 columns and clears
// the screen, which the row and column numbers in the tests rely on.
struct Fixture {
    test::FakeDevices devices;
    Console console{devices, ValueLists(builtinListLines())};

    Fixture() {
        console.screen().setTextWidth(80);
        console.screen().clearScreen();
    }
    // Each call makes a new editor, but the screen and its cursor stay as the last call or
    // locate() left them. Pieces that do not finish with Enter need the rest from devices.later,
    // or a break.
    std::string edit(const std::vector<std::string>& pieces) {
        test::queueKeys(devices.keys, pieces);
        return LineEditor(console).edit();
    }
    std::string row(int r) const { return rowText(console.screen(), r); }
};

struct KeyCase {
    const char* name;
    std::vector<std::string> keys;  // Enter is added
    std::string line;
    int beeps = 0;
};

// Holds nothing itself; the test body makes its own Fixture, so each case starts with an empty
// screen and a beep count of 0.
class LineEditorKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(LineEditorKeys, GiveTheLineAndShowIt) {
    const KeyCase& c = GetParam();
    Fixture f;
    std::vector<std::string> keys = c.keys;
    keys.push_back(key::enter);
    EXPECT_EQ(f.edit(keys), c.line);
    EXPECT_EQ(f.devices.beeps, c.beeps);
    // The screen shows exactly the line (no trace of deleted characters).
    EXPECT_EQ(f.row(1), paddedRow(c.line));
}

const std::string a = ctrl('A');

// Several results show the typing mode only indirectly. In leftEndsInsert the X is inserted to
// give Xabcd, Left goes back onto it and Y replaces it; had insert mode lasted, the line would be
// YXabcd. In the case with Backspace and Delete, Xabc shrinks to bc and Y still goes in front,
// where overwriting would give Yc. Backspace at the first position removes the character under the
// cursor. Right at the end adds a blank, so two of them separate ab from c.
INSTANTIATE_TEST_SUITE_P(
    Table, LineEditorKeys,
    testing::Values(
        KeyCase{"typed", {"abc"}, "abc"},
        KeyCase{"overwriteAtStart", {"abc", key::home, "X"}, "Xbc"},
        KeyCase{"insertKeyInserts", {"abc", key::home, key::insert, "XY"}, "XYabc"},
        KeyCase{"ctrlRInserts", {"abc", key::home, ctrl('R'), "X"}, "Xabc"},
        KeyCase{"insertTwiceOverwrites", {"abc", key::home, key::insert, key::insert, "X"}, "Xbc"},
        KeyCase{"leftEndsInsert", {"abcd", key::home, key::insert, "X", key::left, "Y"}, "Yabcd"},
        KeyCase{"charactersBackspaceDeleteTabKeepInsert",
                {"abc", key::home, key::insert, "X", key::backspace, key::del, "Y"},
                "Ybc"},
        KeyCase{"ctrlJEndsInsert", {"abc", key::home, key::insert, ctrl('J'), "X"}, "Xbc"},
        KeyCase{"backspace", {"abc", key::backspace}, "ab"},
        KeyCase{"backspaceAtFirstPosition", {"abc", key::home, key::backspace}, "bc"},
        KeyCase{"backspaceOnEmptyLine", {key::backspace}, ""},
        KeyCase{"ctrlHIsBackspace", {"abc", ctrl('H')}, "ab"},
        KeyCase{"deleteUnderCursor", {"abc", key::home, key::del}, "bc"},
        KeyCase{"deleteAtEnd", {"abc", key::del}, "abc"},
        KeyCase{"leftStopsAtFirst", {"ab", key::left, key::left, key::left, "X"}, "Xb"},
        KeyCase{"rightInside", {"abc", key::home, key::right, "X"}, "aXc"},
        KeyCase{"rightAtEndAppendsBlank", {"ab", key::right, key::right, "c"}, "ab  c"},
        KeyCase{"ctrlKIsHome", {"abc", ctrl('K'), "X"}, "Xbc"},
        KeyCase{"endKey", {"abc", key::home, key::end, "d"}, "abcd"},
        KeyCase{"ctrlNIsEnd", {"abc", key::home, ctrl('N'), "d"}, "abcd"},
        KeyCase{"ctrlLeftToWordStart", {"one two3 four", key::ctrlLeft, "X"}, "one two3 Xour"},
        KeyCase{
            "ctrlLeftTwice", {"one two3 four", key::ctrlLeft, key::ctrlLeft, "X"}, "one Xwo3 four"},
        KeyCase{"ctrlBFromInsideWord", {"one two", key::left, ctrl('B'), "X"}, "one Xwo"},
        KeyCase{"ctrlLeftPastPunctuation", {"ab--cd", key::ctrlLeft, key::ctrlLeft, "X"}, "Xb--cd"},
        KeyCase{"ctrlRightToNextWord", {"one two", key::home, key::ctrlRight, "X"}, "one Xwo"},
        KeyCase{"ctrlFFromLastWordToEnd",
                {"one two", key::home, ctrl('F'), ctrl('F'), "X"},
                "one twoX"},
        KeyCase{"ctrlEndDeletesToEnd",
                {"abcdef", key::home, key::right, key::right, key::ctrlEnd},
                "ab"},
        KeyCase{"ctrlEDeletesToEnd", {"abcdef", key::left, ctrl('E')}, "abcde"},
        KeyCase{"escapeErases", {"abc", key::escape, "d"}, "d"},
        KeyCase{"ctrlUErases", {"abc", ctrl('U')}, ""},
        KeyCase{"tabToMultipleOf8", {"ab", key::tab, "c"}, "ab      c"},
        KeyCase{"tabAt8GoesTo16", {"abcdefgh", key::tab, "c"}, "abcdefgh        c"},
        KeyCase{"tabOverwrites", {"abcdefghij", key::home, key::tab}, "        ij"},
        KeyCase{"tabInserts", {"abc", key::home, key::insert, key::tab}, "        abc"},
        KeyCase{"controlCharactersEntered",
                {a, ctrl('D'), ctrl('O'), ctrl('P'), ctrl('Q'), ctrl('S'), ctrl('V'), ctrl('W'),
                 ctrl('X'), ctrl('Y'), ctrl('Z')},
                "\x01\x04\x0F\x10\x11\x13\x16\x17\x18\x19\x1A"},
        KeyCase{"functionKeysDoNothing", {"a", key::f1, key::f10, key::f11, key::f12, "b"}, "ab"},
        KeyCase{"otherKeysBeep",
                {"a", key::up, key::down, key::pageUp, key::pageDown, ctrl('G'), ctrl('L'),
                 key::altA, key::ctrlHome, "\x1c"},
                "a",
                9},
        KeyCase{"highCodesAreCharacters", {"\xB5\xFF"}, "\xB5\xFF"}),
    test::CaseName{});

TEST(LineEditorLimit, The256thCharacterBeepsAndIsDropped) {
    Fixture f;
    // Enter is still taken after the refused character, so the full line is returned and not lost.
    EXPECT_EQ(f.edit({std::string(256, 'x'), key::enter}), std::string(255, 'x'));
    EXPECT_EQ(f.devices.beeps, 1);
}

TEST(LineEditorLimit, FullLineStillTakesOverwritesButNotInsertsOrBlanks) {
    Fixture f;
    const std::string full(255, 'x');
    // After "ab" the cursor stands at offset 2, where a tab would insert six blanks to reach 8. It
    // beeps once for the key, not once for each blank, and puts in none of them.
    const std::string line =
        f.edit({full, key::right, key::home, "ab", key::insert, "c", key::tab, key::enter});
    EXPECT_EQ(line, "ab" + full.substr(2));
    EXPECT_EQ(f.devices.beeps, 3);  // Right at the end, the insert, the tab
}

TEST(LineEditorEcho, WrapsAtTheRowEnd) {
    Fixture f;
    // Columns 75 to 80 leave six cells, so 012345 stays on row 3 and 6789 wraps. Strings count
    // from 0, which makes column 75 offset 74.
    f.console.screen().locate(3, 75);
    EXPECT_EQ(f.edit({"0123456789", key::enter}), "0123456789");
    EXPECT_EQ(f.row(3).substr(74), "012345");
    EXPECT_EQ(f.row(4), paddedRow("6789"));
    EXPECT_EQ(f.console.screen().cursor(), (TextPosition{4, 5}));
}

TEST(LineEditorEcho, ScrollsAtTheFootOfTheViewportAndEditsTheScrolledPart) {
    Fixture f;
    f.console.screen().locate(24, 71);
    // Ten cells are left on row 24, so the letter k forces the scroll. X then replaces a and Y is
    // inserted, giving 16 characters: ten on row 23 and six on row 24. The editor has to follow
    // its start upwards, or Home would go to the wrong row.
    f.edit({"abcdefghijklmno", key::home, "X", key::insert, "Y", key::enter});
    // The scroll carried the first ten characters to row 23; the insert shifted the line.
    EXPECT_EQ(f.row(23).substr(70), "XYbcdefghi");
    EXPECT_EQ(f.row(24), paddedRow("jklmno"));
    // Enter was pressed at the third character, yet the cursor is left behind the last one.
    EXPECT_EQ(f.console.screen().cursor(), (TextPosition{24, 7}));
}

TEST(LineEditorEcho, LineStartedOnRow25ContinuesOnRow24) {
    Fixture f;
    f.console.screen().locate(1, 1);
    // A marker on row 1, which disappears only if the rows above 25 really scroll.
    f.console.screen().printText("top", ItemEnd::stay);
    f.console.screen().locate(25, 75);
    f.edit({"0123456789", key::enter});
    EXPECT_EQ(f.row(25).substr(74), "012345");
    EXPECT_EQ(f.row(24), paddedRow("6789"));
    EXPECT_EQ(f.row(1), paddedRow(""));  // row 1 scrolled away
}

TEST(LineEditorEcho, LineThatFillsTheRowLeavesTheCursorPending) {
    Fixture f;
    f.console.screen().locate(2, 71);
    f.edit({"0123456789", key::home, key::enter});
    // Column 81 means the row is full and the wrap is still to come. The line feed then goes to
    // row 3; wrapping at once would have ended on row 4 with an empty row between.
    EXPECT_EQ(f.console.screen().cursor(), (TextPosition{2, 81}));
    f.console.screen().lineFeed();
    EXPECT_EQ(f.console.screen().cursor(), (TextPosition{3, 1}));
}

TEST(LineEditorEcho, DeletingAcrossTheWrapBlanksTheFreedCells) {
    Fixture f;
    f.console.screen().locate(3, 75);
    // The erased line covered two rows, so the four cells after "ab" and all of row 4 have to be
    // blanked as well.
    f.edit({"0123456789", key::home, key::ctrlEnd, "ab", key::enter});
    EXPECT_EQ(f.row(3).substr(74), "ab    ");
    EXPECT_EQ(f.row(4), paddedRow(""));
}

TEST(LineEditorCursor, ShownOnlyWhileWaitingInTheShapeOfTheMode) {
    Fixture f;
    // Nothing is queued, so the editor waits once for each of these four keys. Entry 2 is the wait
    // after Insert, the first one with the other shape.
    f.devices.later = {"a", key::insert, "b", key::enter};
    EXPECT_EQ(f.edit({}), "ab");
    ASSERT_EQ(f.devices.cursorShown.size(), 4u);
    for (const bool shown : f.devices.cursorShown) EXPECT_TRUE(shown);
    EXPECT_EQ(f.devices.cursorShapes[0], CursorShape::underline);
    EXPECT_EQ(f.devices.cursorShapes[1], CursorShape::underline);
    EXPECT_EQ(f.devices.cursorShapes[2], CursorShape::lowerHalf);
    EXPECT_FALSE(f.console.screen().cursorVisible());
}

// Every key after Insert: the cursor shape at the next wait shows whether insert mode survived.
TEST(LineEditorInsertMode, SwitchedOffExactlyByTheMovingAndErasingKeys) {
    struct Row {
        const char* name;
        std::string key;
        bool stillInserting;
    };
    const Row rows[] = {
        {"left", key::left, false},
        {"right", key::right, false},
        {"home", key::home, false},
        {"ctrlK", ctrl('K'), false},
        {"end", key::end, false},
        {"ctrlN", ctrl('N'), false},
        {"ctrlLeft", key::ctrlLeft, false},
        {"ctrlB", ctrl('B'), false},
        {"ctrlRight", key::ctrlRight, false},
        {"ctrlF", ctrl('F'), false},
        {"ctrlEnd", key::ctrlEnd, false},
        {"ctrlE", ctrl('E'), false},
        {"escape", key::escape, false},
        {"ctrlU", ctrl('U'), false},
        {"ctrlJ", ctrl('J'), false},
        {"character", "x", true},
        {"controlCharacter", ctrl('A'), true},
        {"backspace", key::backspace, true},
        {"delete", key::del, true},
        {"tab", key::tab, true},
        {"f1", key::f1, true},
        {"beepingUp", key::up, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        // Only Enter is held back, so the last recorded wait comes directly after the key under
        // test. Left puts the cursor on b beforehand, inside the line.
        f.devices.later = {key::enter};
        f.edit({"ab", key::left, key::insert, row.key});
        ASSERT_FALSE(f.devices.cursorShapes.empty());
        EXPECT_EQ(f.devices.cursorShapes.back() == CursorShape::lowerHalf, row.stillInserting);
    }
}

TEST(LineEditorCursor, TypedAheadKeysNeverWait) {
    Fixture f;
    EXPECT_EQ(f.edit({"12", key::enter}), "12");
    EXPECT_EQ(f.devices.idles, 0);
}

TEST(LineEditorBreak, CtrlCDiscardsKeysShowsBreakAndThrows) {
    Fixture f;
    f.console.screen().locate(5, 1);
    // The keys behind Ctrl+C must neither be echoed nor stay queued for a later reader, so the
    // queue is empty and the row shows just 12 before the break text.
    test::queueKeys(f.devices.keys, {"12", ctrl('C'), "34", key::enter});
    EXPECT_THROW(LineEditor(f.console).edit(), UserBreak);
    EXPECT_TRUE(f.devices.keys.empty());
    EXPECT_EQ(f.row(5), paddedRow("12*Break*"));
    EXPECT_FALSE(f.console.screen().cursorVisible());
}

TEST(LineEditorBreak, CtrlBreakWhileWaiting) {
    Fixture f;
    f.console.screen().locate(5, 1);
    // The break comes only when the queue has run dry: 12 is echoed first, then a single wait with
    // the cursor shown is cut short.
    f.devices.breakWhenIdle = true;
    EXPECT_THROW(f.edit({"12"}), UserBreak);
    EXPECT_EQ(f.devices.cursorShown, std::vector<bool>{true});
    EXPECT_EQ(f.row(5), paddedRow("12*Break*"));
    EXPECT_EQ(f.devices.discards, 1);
}

}  // namespace
}  // namespace vk
