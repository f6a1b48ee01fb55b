// Option 4 driven through the whole program: the entry lines, the schematic's text grid and
// pixels, the early return and the fault screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/script/script_runner.hpp"
#include "support/case_name.hpp"
#include "support/shots.hpp"

namespace vk {
namespace {

// Runs a script that must hold exactly one named shot, plus the final one.
Shot shotOf(const std::string& script, const std::string& name = "schematic") {
    return test::shotNamed(runScript(script), name);
}

// Rows come first in the grid, so y is indexed before x. The at() calls throw on a coordinate
// outside the screen, which fails the test instead of reading stray memory.
char pixel(const Shot& shot, int x, int y) {
    return shot.pixels.at(y).at(x);
}

// Whether every pixel of row y from x0 to x1 has colour number `colour`.
bool rowRun(const Shot& shot, int y, int x0, int x1, char colour) {
    for (int x = x0; x <= x1; ++x) {
        if (pixel(shot, x, y) != colour) return false;
    }
    return true;
}

// Both ends count, as in rowRun, and a range with y0 above y1 passes without looking at a pixel,
// so swapped arguments would hide a failure.
bool columnRun(const Shot& shot, int x, int y0, int y1, char colour) {
    for (int y = y0; y <= y1; ++y) {
        if (pixel(shot, x, y) != colour) return false;
    }
    return true;
}

// The graphics screen has 40 text columns. Rows are compared whole, so blanks out to the edge are
// part of each expectation.
const std::string blankRow(40, ' ');

// The voltage label of a node: "#####.####" and "  Volts" at column 23.
std::string voltsRow(const std::string& volts) {
    // Adds up to 40 columns when volts has its ten characters: 22 + 10 + 7 + 1. Padding on the
    // left of the number matters, since a shorter text makes the row too short to match.
    return std::string(22, ' ') + volts + "  Volts" + " ";
}

std::string textRow(const std::string& componentText) {
    // Text starts in column 8 and the padding shrinks with it: "R1k" takes 3 characters and leaves
    // 30 blanks, 40 in all. A text longer than 33 would wrap the unsigned subtraction, so keep the
    // examples short.
    return std::string(7, ' ') + componentText + std::string(33 - componentText.size(), ' ');
}

std::string footRow(const std::string& kilohertz, const std::string& milliamperes) {
    // Both numbers are eleven characters wide here, one more than in a voltage label: 11 + 10 + 11
    // + 4 + 4 = 40.
    return kilohertz + " Khz.     " + milliamperes + " ma." + "    ";
}

TEST(DividerScreen, EntryLinesStandBelowTheMenu) {
    // The script stops before a third component is typed, so the shot catches the program waiting
    // at that prompt.
    const Shot shot = shotOf("41\n10\nR1k\nC.1u\n{Shot entry}\n", "entry");
    ASSERT_EQ(shot.mode, 0);
    const std::string margin = "\u2551             ";
    // rfind from position 0 can match nowhere but at the start, so this is a prefix test. What
    // follows the typed text on the row is left unchecked.
    EXPECT_EQ(shot.rows[14].rfind(margin + "Enter frequency in kilohertz (0=DC)      ? 1", 0), 0u)
        << shot.rows[14];
    EXPECT_EQ(shot.rows[15].rfind(margin + "Enter source voltage (Default=1)         ? 10", 0), 0u)
        << shot.rows[15];
    EXPECT_EQ(shot.rows[16].rfind(margin + "Component 1  (examples R27, L50m, C.01u) ? R1k", 0), 0u)
        << shot.rows[16];
    EXPECT_EQ(shot.rows[17].rfind(margin + "Component 2  (examples R27, L50m, C.01u) ? C.1u", 0),
              0u)
        << shot.rows[17];
    EXPECT_EQ(shot.rows[18].rfind(margin + "Component 3  (examples R27, L50m, C.01u) ? ", 0), 0u)
        << shot.rows[18];
    // The cursor counts from 1 while rows counts from 0, so row 19 is rows[18]. The margin takes
    // 14 columns and the prompt 43, which puts the next character in column 58.
    EXPECT_EQ(shot.cursor.row, 19);
    EXPECT_EQ(shot.cursor.column, 58);
}

TEST(DividerScreen, ResistorAndCapacitorWithBareThirdSlot) {
    // At 1 kHz the .1u capacitor has about 1591.5 ohms of reactance. With 1000 ohms in series the
    // impedance is about 1879.6 ohms, so 10 volts drive 5.3202 mA and leave 8.4673 volts across
    // the capacitor.
    const Shot shot = shotOf("41\n10\nR1k\nC.1u\n\n{Shot schematic}");
    ASSERT_EQ(shot.mode, 1);
    EXPECT_EQ(shot.state, "running");
    EXPECT_EQ(shot.rows[1], voltsRow("   10.0000"));
    EXPECT_EQ(shot.rows[4], textRow("R1k"));
    EXPECT_EQ(shot.rows[7], voltsRow("    8.4673"));
    EXPECT_EQ(shot.rows[10], textRow("C.1u"));
    // The empty third slot ties node 3 to the common line, so it gets no voltage label and no
    // component text.
    EXPECT_EQ(shot.rows[13], blankRow);
    EXPECT_EQ(shot.rows[16], blankRow);
    EXPECT_EQ(shot.rows[20], std::string(13, ' ') + "  Common" + std::string(19, ' '));
    EXPECT_EQ(shot.rows[22], footRow("     1.0000", "     5.3202"));

    // Node taps with their rings at y 10 and 60, none at y 110.
    EXPECT_TRUE(rowRun(shot, 10, 143, 163, '3'));
    EXPECT_EQ(pixel(shot, 169, 10), '3');
    // The ring is hollow: background between the end of the tap at x 163 and the ring's edge at x
    // 169.
    EXPECT_EQ(pixel(shot, 166, 10), '0');
    EXPECT_TRUE(rowRun(shot, 60, 143, 163, '3'));
    // Starts at x 144 because the vertical wire itself runs through x 143 at this height.
    EXPECT_TRUE(rowRun(shot, 110, 144, 175, '0'));
    // The resistor's zigzag, the capacitor's plates and gap, the bare wire below.
    EXPECT_EQ(pixel(shot, 146, 21), '3');
    EXPECT_EQ(pixel(shot, 139, 28), '3');
    EXPECT_TRUE(rowRun(shot, 81, 133, 153, '3'));
    EXPECT_TRUE(rowRun(shot, 89, 133, 153, '3'));
    EXPECT_TRUE(columnRun(shot, 143, 82, 88, '0'));
    EXPECT_TRUE(columnRun(shot, 143, 110, 159, '3'));
}

TEST(DividerScreen, EmptyZeroOrNegativeVoltageDrivesOneVolt) {
    // Two equal resistors halve the source, so a replaced voltage shows in three places: 1 volt at
    // the top, 0.5 in the middle and 1 / 2000 ohms = 0.5 mA.
    for (const char* volts : {"", "0", "-5"}) {
        const Shot shot = shotOf(std::string("41\n") + volts + "\nR1k\nR1k\n\n{Shot schematic}");
        ASSERT_EQ(shot.mode, 1) << volts;
        EXPECT_EQ(shot.rows[1], voltsRow("    1.0000")) << volts;
        EXPECT_EQ(shot.rows[7], voltsRow("    0.5000")) << volts;
        EXPECT_EQ(shot.rows[22], footRow("     1.0000", "     0.5000")) << volts;
    }
}

// A second run starts afresh: a slot left empty is bare wire, whatever it held before.
TEST(DividerScreen, SecondRunKeepsNothingOfTheFirst) {
    // The "x" ends the wait at the first schematic; without it the "4" of the second run would be
    // used up there. The second run puts 4 volts across 8 ohms, hence 500 mA, and the full source
    // voltage stands at node 2.
    const Shot shot = shotOf(
        "41\n10\nR1k\nC.1u\nL5m\n{Shot first}x"
        "42\n4\n\nR8\n\n{Shot schematic}");
    ASSERT_EQ(shot.mode, 1);
    EXPECT_EQ(shot.rows[1], blankRow);
    EXPECT_EQ(shot.rows[4], blankRow);
    EXPECT_EQ(shot.rows[7], voltsRow("    4.0000"));
    EXPECT_EQ(shot.rows[10], textRow("R8"));
    EXPECT_EQ(shot.rows[13], blankRow);
    EXPECT_EQ(shot.rows[22], footRow("     2.0000", "   500.0000"));
}

TEST(DividerScreen, InductorLiftsTheMiddleNodeAboveTheSource) {
    // Reactances of opposite sign partly cancel: about 314.2 - 159.2 = 155 ohms, with 100 ohms of
    // resistance an impedance of 184.5. The 100 ohms and the capacitor below node 2 come to about
    // 188 ohms, more than the whole chain, so node 2 rises above 1 volt.
    const Shot shot = shotOf("41\n1\nL50m\nR100\nC1u\n{Shot schematic}");
    ASSERT_EQ(shot.mode, 1);
    EXPECT_EQ(shot.rows[1], voltsRow("    1.0000"));
    EXPECT_EQ(shot.rows[4], textRow("L50m"));
    EXPECT_EQ(shot.rows[7], voltsRow("    1.0190"));
    EXPECT_EQ(shot.rows[10], textRow("R100"));
    EXPECT_EQ(shot.rows[13], voltsRow("    0.8628"));
    EXPECT_EQ(shot.rows[16], textRow("C1u"));
    EXPECT_EQ(shot.rows[22], footRow("     1.0000", "     5.4212"));
}

// Everything after an inductor stands 2 pixels further right.
TEST(DividerScreen, InductorShiftsWhatFollowsTwoPixelsRight) {
    const Shot shot = shotOf("41\n1\nL50m\nR100\nC1u\n{Shot schematic}");
    ASSERT_EQ(shot.mode, 1);
    EXPECT_TRUE(rowRun(shot, 60, 145, 165, '3'));
    EXPECT_EQ(pixel(shot, 171, 60), '3');
    EXPECT_EQ(pixel(shot, 168, 60), '0');
    EXPECT_TRUE(rowRun(shot, 110, 145, 165, '3'));
    EXPECT_TRUE(rowRun(shot, 131, 135, 155, '3'));
    // Background just left of the plate shows that it has moved from x 133 to 135, not merely
    // grown wider.
    EXPECT_EQ(pixel(shot, 134, 131), '0');
    EXPECT_TRUE(columnRun(shot, 145, 61, 68, '3'));
}

// The last two fields are compared as screen text, so they carry their padding: ten characters for
// node2, eleven for milliamperes.
struct DirectCase {
    const char* name;
    const char* script;
    const char* node2;
    const char* milliamperes;
};

// GoogleTest finds this by argument lookup and prints the case name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const DirectCase& c, std::ostream* out) {
    *out << c.name;
}

// The first character picks the menu option and the rest of that line is the frequency: "40" is 0
// kHz, "4-3" is -3 kHz. With the inductor a short, 5 volts over 100 ohms give 50 mA.
const DirectCase directCases[] = {
    {"CapacitorBlocks", "40\n5\nR1k\nC1u\n\n{Shot schematic}", "    5.0000", "     0.0000"},
    {"InductorShorts", "40\n5\nR100\nL10m\n\n{Shot schematic}", "    0.0000", "    50.0000"},
    {"NegativeFrequency", "4-3\n5\nR100\nL10m\n\n{Shot schematic}", "    0.0000", "    50.0000"},
};

class DividerDirectCurrent : public testing::TestWithParam<DirectCase> {};

TEST_P(DividerDirectCurrent, ZeroFrequencyMeansDc) {
    const DirectCase& c = GetParam();
    const Shot shot = shotOf(c.script);
    ASSERT_EQ(shot.mode, 1);
    EXPECT_EQ(shot.rows[1], voltsRow("    5.0000"));
    EXPECT_EQ(shot.rows[7], voltsRow(c.node2));
    // The foot shows 0.0000 for the -3 entry too, so the frequency is replaced before display and
    // not just in the calculation.
    EXPECT_EQ(shot.rows[22], footRow("     0.0000", c.milliamperes));
}

INSTANTIATE_TEST_SUITE_P(Chains, DividerDirectCurrent, testing::ValuesIn(directCases),
                         test::CaseName{});

// Totals of exactly 0 return to the menu with no wait: the "9" typed next reaches the menu.
TEST(DividerScreen, ZeroTotalsGoStraightBackToTheMenu) {
    // Three ways to a zero total: no components, two resistances that cancel, and components of
    // value 0 with frequency and voltage left empty.
    for (const char* entries : {"1\n1\n\n\n\n", "1\n1\nR5\nR-5\n\n", "\n\nR0\nL\n\n"}) {
        const std::vector<Shot> shots = runScript(std::string("4") + entries + "{Shot menu}9");
        // The named shot and the final one. Had the program waited for a key after the entries,
        // the "9" would have ended that wait and the last state would not be "exited".
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_EQ(shots[0].mode, 0) << entries;
        EXPECT_NE(shots[0].rows[2].find("VKIT 2.0"), std::string::npos) << entries;
        EXPECT_EQ(shots[0].cursor.row, 15) << entries;
        EXPECT_EQ(shots[0].cursor.column, 1) << entries;
        EXPECT_EQ(shots[1].state, "exited") << entries;
    }
}

TEST(DividerScreen, EmptyTopSlotDrawsOneTerminalAtTheMiddleNode) {
    const Shot shot = shotOf("41\n3\n\nR27\n\n{Shot schematic}");
    ASSERT_EQ(shot.mode, 1);
    EXPECT_EQ(shot.rows[1], blankRow);
    EXPECT_EQ(shot.rows[4], blankRow);
    EXPECT_EQ(shot.rows[7], voltsRow("    3.0000"));
    EXPECT_EQ(shot.rows[10], textRow("R27"));
    EXPECT_EQ(shot.rows[13], blankRow);
    EXPECT_TRUE(rowRun(shot, 10, 144, 175, '0'));
    // Bare wire replaces the top component and joins nodes 1 and 2, so the source voltage is
    // labelled once, at the lower node.
    EXPECT_TRUE(columnRun(shot, 143, 10, 60, '3'));
    EXPECT_TRUE(rowRun(shot, 60, 143, 163, '3'));
    EXPECT_TRUE(rowRun(shot, 110, 144, 175, '0'));
    EXPECT_TRUE(columnRun(shot, 143, 110, 159, '3'));
}

TEST(DividerScreen, TextWithoutKindLetterShowsWithItsPrefix) {
    const Shot shot = shotOf("41\n1\n27\n4.7k\n\n{Shot schematic}");
    ASSERT_EQ(shot.mode, 1);
    EXPECT_EQ(shot.rows[4], textRow("R27"));
    EXPECT_EQ(shot.rows[10], textRow("R4.7k"));
}

TEST(DividerScreen, KeyAfterTheSchematicReturnsToTheMenu) {
    // The "x" is consumed by the schematic's wait. Width 80 shows that the text screen is back,
    // not just the menu's words.
    const Shot shot = shotOf("41\n1\nR1k\nR1k\n\n{Shot schematic}x{Shot menu}", "menu");
    EXPECT_EQ(shot.mode, 0);
    EXPECT_EQ(shot.width, 80);
    EXPECT_NE(shot.rows[2].find("VKIT 2.0"), std::string::npos);
}

struct FaultCase {
    const char* name;
    const char* script;
    int mode;  // the screen the fault lines appear on
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

// A bare C faults as soon as it is entered, unlike the bare L accepted in the zero totals test. In
// the last case 3E38 amperes still fit a 32-bit real, whose limit is about 3.4E38, but 3E41
// milliamperes do not, so the schematic is already on screen.
const FaultCase faultCases[] = {
    {"CapacitorFirst", "41\n1\nC\n{Shot fault}", 0},
    {"CapacitorLast", "41\n1\nR1k\nL5m\nC\n{Shot fault}", 0},
    // The current in milliamperes no longer fits a 32-bit real on the schematic's last line.
    {"CurrentTooLarge", "41\n3E38\nR1\n\n\n{Shot fault}", 1},
};

class DividerFault : public testing::TestWithParam<FaultCase> {};

TEST_P(DividerFault, EndsOnTheFaultScreen) {
    const FaultCase& c = GetParam();
    const Shot shot = shotOf(c.script, "fault");
    EXPECT_EQ(shot.mode, c.mode);
    EXPECT_EQ(shot.rows[0].rfind("Data invalid or out of range,", 0), 0u) << shot.rows[0];
    // The message is 39 characters long and so fits one row even on the 40-column screen.
    EXPECT_EQ(shot.rows[1].rfind("press <ENTER> or click mouse to resume.", 0), 0u) << shot.rows[1];
}

INSTANTIATE_TEST_SUITE_P(Entries, DividerFault, testing::ValuesIn(faultCases), test::CaseName{});

}  // namespace
}  // namespace vk
