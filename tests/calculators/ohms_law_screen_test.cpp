// Option 2 through the whole program: entries, derived values and their layout below the menu.
#include <gtest/gtest.h>

#include "screen_fields.hpp"

namespace vk::testing {
namespace {

// A whole row of an entry line: the frame, promptMargin's blanks and the text.
Field line(int row, std::string_view text) {
    // With the frame in column 1 and 13 blanks after it, the text starts in column 15. The
    // question mark, 21st in an entry line, therefore stands in column 35, and the 14-column value
    // field covers columns 36 to 49.
    return {row, 1, framed(std::string(13, ' ') + std::string(text))};
}

struct OhmsLawCase {
    const char* name;
    const char* keys;  // typed after the menu's 2
    std::vector<Field> fields;
    // Column 35 on the row below the last entry asked: row 19 after two entries, 20 after three
    // and 21 after all four.
    TextPosition cursor;
};

// Entries come in the order volts, amps, ohms, watts, and the asking stops once two are known. 12
// V and 2 A give 12 / 2 = 6 ohms and 12 x 2 = 24 W. 100 ohms and 1 W give sqrt(1 x 100) = 10 V and
// sqrt(1 / 100) = 0.1 A. A negative entry does not count as known, so -5 and 2 still lead to all
// four questions.
TEST(OhmsLawScreen, EntriesAndResults) {
    const std::vector<OhmsLawCase> cases{
        {"volts and amps: resistance and power not asked",
         "12\n2\n",
         {line(15, "Enter two known values. Press <ENTER> to skip the unknowns."), line(16, ""),
          line(17, "Voltage   (Volts) = ?       12.0000"),
          line(18, "Current    (Amps) = ?        2.0000"),
          line(19, "Resistance (Ohms) =          6.0000"),
          line(20, "Power     (Watts) =         24.0000")},
         {19, 35}},
        {"current empty: resistance asked on row 19, power skipped",
         "12\n\n4\n",
         {line(17, "Voltage   (Volts) = ?       12.0000"),
          line(18, "Current    (Amps) = ?        3.0000"),
          line(19, "Resistance (Ohms) = ?        4.0000"),
          line(20, "Power     (Watts) =         36.0000")},
         {20, 35}},
        {"resistance and power by the square root",
         "\n\n100\n1\n",
         {line(17, "Voltage   (Volts) = ?       10.0000"),
          line(18, "Current    (Amps) = ?        0.1000"),
          line(19, "Resistance (Ohms) = ?      100.0000"),
          line(20, "Power     (Watts) = ?        1.0000")},
         {21, 35}},
        {"all empty: four question marks and nothing shown",
         "\n\n\n\n",
         {line(17, "Voltage   (Volts) = ?"), line(18, "Current    (Amps) = ?"),
          line(19, "Resistance (Ohms) = ?"), line(20, "Power     (Watts) = ?")},
         {21, 35}},
        {"a negative entry is neither used nor shown",
         "-5\n2\n\n\n",
         {line(17, "Voltage   (Volts) = ? -5"), line(18, "Current    (Amps) = ?        2.0000"),
          line(19, "Resistance (Ohms) = ?"), line(20, "Power     (Watts) = ?")},
         {21, 35}},
        {"a single value is shown reformatted",
         "\n\n7.5\n\n",
         {line(17, "Voltage   (Volts) = ?"), line(19, "Resistance (Ohms) = ?        7.5000")},
         {21, 35}},
        {"a second run starts clean",
         "12\n2\nx2\n\n\n\n",
         {line(17, "Voltage   (Volts) = ?"), line(18, "Current    (Amps) = ?"),
          line(19, "Resistance (Ohms) = ?"), line(20, "Power     (Watts) = ?")},
         {21, 35}},
    };
    for (const OhmsLawCase& c : cases) {
        // The leading 2 picks the menu option, so "12\n2\n" is sent as "212\n2\n" and the voltage
        // read is 12, not 212.
        auto shots = runShots(std::string("2") + c.keys + "{Shot result}");
        const Shot& shot = shots.at("result");
        expectFields(shot, c.fields, c.name);
        EXPECT_EQ(shot.cursor, c.cursor) << c.name;
        EXPECT_EQ(shot.state, "running") << c.name;
    }
}

TEST(OhmsLawScreen, AKeyAfterTheResultsReturnsToTheMenu) {
    auto shots = runShots("212\n2\n{Shot result}x{Shot menu}");
    // rows counts from 0, so rows[16] is screen row 17. Finding the result here shows that the x
    // was typed at the results and not at some earlier prompt.
    EXPECT_EQ(columns(shots.at("result").rows[16], 43, 49), "12.0000");
    EXPECT_TRUE(showsMenu(shots.at("menu")));
    EXPECT_EQ(shots.at("menu").cursor, (TextPosition{15, 1}));
}

// 1e30 volts times 1e30 amps is 1e60, far above the largest 32-bit float of about 3.4e38. The x
// leaves the fault screen, and the run after it must still compute 12 x 2 = 24.
TEST(OhmsLawScreen, AResultTooLargeShowsTheFaultScreenAndTheMenuFollows) {
    auto shots = runShots("21e30\n1e30\n{Shot fault}x{Shot menu}212\n2\n{Shot again}");
    EXPECT_TRUE(showsFaultScreen(shots.at("fault")));
    EXPECT_TRUE(showsMenu(shots.at("menu")));
    expectFields(shots.at("again"), {line(20, "Power     (Watts) =         24.0000")},
                 "after the fault");
}

}  // namespace
}  // namespace vk::testing
