// Options 6 and 7 through the whole program: four entries, the fifth when needed, the solved
// quantity and the faults of the logarithm.
#include <gtest/gtest.h>

#include "screen_fields.hpp"

namespace vk::testing {
namespace {

// Drives the two rise calculators with typed keys and checks their five-row tables, which start on
// this row. runRiseCases replays a table of cases, compares exact texts through riseFields and
// passes solved values that carry rounding to expectNearFields. expectFaults and
// expectSecondRunAsksTheFifth cover the error path and the return through the menu. All three take
// the option digit, '6' for the capacitor and '7' for the inductor, so both screens are held to
// the same rules.
constexpr int firstRow = 17;
// One unit in the fourth decimal, with room for the decimal reading of the shown text.
constexpr double lastDigit = 0.000101;

// Column 50 holds the entry's question mark, or a blank where the entry was not asked; the
// result field covers columns 51 to 64 ("" where nothing is shown: the field stays blank or
// keeps the typed text).
std::vector<Field> riseFields(std::array<bool, 5> asked, std::array<std::string_view, 5> shown) {
    std::vector<Field> fields;
    for (int i = 0; i < 5; ++i) {
        fields.push_back({firstRow + i, 50, asked[i] ? "?" : " "});
        // An empty text adds no field, so the result columns of that row go unchecked here. A case
        // that cares about them lists the row in near or checks it separately. Texts longer than
        // 14 characters would wrap the padding count.
        if (!shown[i].empty()) {
            fields.push_back(
                {firstRow + i, 51, std::string(14 - shown[i].size(), ' ') + std::string(shown[i])});
        }
    }
    return fields;
}

struct RiseCase {
    const char* name;
    const char* keys;  // typed after the option's digit
    // Indexes 0 to 4 are rows 17 to 21: capacity or inductance, resistance, final value, time, and
    // the value at that time.
    std::array<bool, 5> asked;
    std::array<std::string_view, 5> shown;
    std::vector<NearField> near;  // values expected to within the last shown digit
};

void runRiseCases(char option, const std::vector<RiseCase>& cases) {
    for (const RiseCase& c : cases) {
        // The digit is made a string first, since adding a char to a const char* would move the
        // pointer instead of joining the texts.
        auto shots = runShots(std::string(1, option) + c.keys + "{Shot result}");
        const Shot& shot = shots.at("result");
        expectFields(shot, riseFields(c.asked, c.shown), c.name);
        expectNearFields(shot, c.near, c.name);
        EXPECT_EQ(shot.state, "running") << c.name;
    }
}

void expectFaults(char option, const std::vector<std::pair<const char*, const char*>>& cases) {
    for (const auto& [name, keys] : cases) {
        // The x dismisses the fault screen; the second shot then proves that the program went on
        // to the menu.
        auto shots = runShots(std::string(1, option) + keys + "{Shot fault}x{Shot menu}");
        EXPECT_TRUE(showsFaultScreen(shots.at("fault"))) << name;
        EXPECT_TRUE(showsMenu(shots.at("menu"))) << name;
    }
}

constexpr std::array<bool, 5> allAsked{true, true, true, true, true};
// With the first four quantities given, the fifth is computed and its question mark never appears.
constexpr std::array<bool, 5> fifthNotAsked{true, true, true, true, false};

// 1 microfarad times 1000 ohms is a time constant of 1 ms, so after 1 ms the voltage is 10 x (1 -
// 1/e) = 6.3212.
TEST(CapacitorRiseScreen, LabelsAndTheVoltageFromTheOtherFour) {
    auto shots = runShots("61\n1000\n10\n1\n{Shot result}");
    const Shot& shot = shots.at("result");
    auto line = [](std::string_view text) {
        return framed(std::string(13, ' ') + std::string(text));
    };
    expectFields(shot,
                 {{15, 1, line("Enter 4 known values. Press <ENTER> to skip the unknown.")},
                  {16, 1, framed("")},
                  {17, 1, line("Capacity           (Microfarads) = ?        1.0000")},
                  {18, 1, line("Resistance                (Ohms) = ?     1000.0000")},
                  {19, 1, line("Supply Voltage           (Volts) = ?       10.0000")},
                  {20, 1, line("Time              (Milliseconds) = ?        1.0000")},
                  {21, 1, line("Instantaneous voltage    (Volts) =          6.3212")}},
                 "voltage solved");
}

// These cases reuse the values of the test above, leave one out and enter 6.3212 as the voltage,
// so the missing one must come back as 1, 1000, 10 or 1. The typed voltage is rounded, which is
// why the solved values are compared with a tolerance; for the resistance an error of 1.6 parts in
// a million is 0.0016 ohms, hence the wider 0.002.
TEST(CapacitorRiseScreen, OneSkippedQuantityIsSolvedAfterTheVoltage) {
    runRiseCases(
        '6',
        {
            {"time",
             "1\n1000\n10\n\n6.3212\n",
             allAsked,
             {"1.0000", "1000.0000", "10.0000", "", "6.3212"},
             {{20, 51, 14, 1.0, lastDigit}}},
            {"capacity",
             "\n1000\n10\n1\n6.3212\n",
             allAsked,
             {"", "1000.0000", "10.0000", "1.0000", "6.3212"},
             {{17, 51, 14, 1.0, lastDigit}}},
            // 6.3212 V holds five digits: the resistance comes out 1.6 parts in a million high.
            {"resistance",
             "1\n\n10\n1\n6.3212\n",
             allAsked,
             {"1.0000", "", "10.0000", "1.0000", "6.3212"},
             {{18, 51, 14, 1000.0, 0.002}}},
            {"supply",
             "1\n1000\n\n1\n6.3212\n",
             allAsked,
             {"1.0000", "1000.0000", "", "1.0000", "6.3212"},
             {{19, 51, 14, 10.0, lastDigit}}},
            {"two skipped: nothing computed",
             "1\n\n10\n\n5\n",
             allAsked,
             {"1.0000", "", "10.0000", "", "5.0000"},
             {}},
            // The capacity is shown through the 64-bit factor (4444.4443 as a 32-bit product),
            // the time as a 32-bit product.
            {"shown kinds: capacity 64-bit, time 32-bit",
             "4444.4444\n\n\n4444.4444\n\n",
             allAsked,
             {"4444.4446", "", "", "4444.4443", ""},
             {}},
        });
}

TEST(CapacitorRiseScreen, SkippedFieldsAndNegativeEntriesKeepWhatWasTyped) {
    // Two runs in one script: the x ends the first and the 6 after it opens the second. The fields
    // span 15 columns, 50 to 64, so the trailing blanks also prove that no value was written over
    // them.
    auto shots = runShots("61\n\n10\n\n5\n{Shot skipped}x61\n-1000\n10\n1\n5\n{Shot negative}");
    expectFields(
        shots.at("skipped"),
        {{18, 50, std::string("? ").append(13, ' ')}, {20, 50, std::string("?").append(14, ' ')}},
        "two skipped");
    // The typed -1000 stays in place, whereas the inductor's table expects a typed -5 to be
    // replaced by the solved 10. The valid entries beside it are still reformatted to four
    // decimals.
    expectFields(shots.at("negative"),
                 {{18, 50, std::string("? -1000").append(8, ' ')},
                  {21, 51, "        5.0000"},
                  {20, 51, "        1.0000"}},
                 "negative resistance");
}

// A first run that solved the fifth quantity, then a second run with one of the first four
// skipped: the menu has cleared the fifth, so it is asked again on row 21.
void expectSecondRunAsksTheFifth(char option, const std::string& firstRun) {
    // firstRun must end in the wait after its results, because the x is meant to end that wait.
    // The second run skips the first entry and types 1 three times, so the script stops at the
    // fifth prompt, whose "? " in columns 50 and 51 leaves the cursor at 52.
    const std::string digit(1, option);
    auto shots = runShots(digit + firstRun + "{Shot first}x" + digit + "\n1\n1\n1\n{Shot again}");
    const Shot& again = shots.at("again");
    expectFields(again, riseFields(allAsked, {"", "1.0000", "1.0000", "1.0000", ""}),
                 std::string(1, option) + ": second run");
    EXPECT_EQ(again.cursor, (TextPosition{21, 52})) << option;
}

TEST(CapacitorRiseScreen, ASecondRunAsksTheVoltageAgain) {
    // Four entries let the first run compute the voltage itself. Were that value kept, the second
    // run would have no need to ask for it.
    expectSecondRunAsksTheFifth('6', "1\n1000\n10\n1\n");
}

// Time is skipped, so solving it needs the logarithm of 1 - V / supply. That is the logarithm of 0
// for 10 of 10 volts and of -0.2 for 12 of 10, and neither exists.
TEST(CapacitorRiseScreen, AVoltageAtOrAboveTheSupplyFaults) {
    expectFaults('6', {{"equal to the supply", "1\n1000\n10\n\n10\n"},
                       {"above the supply", "1\n1000\n10\n\n12\n"}});
}

// 10 mH over 10 ohms is a time constant of 1 ms, so after 1 ms the current is 100 x (1 - 1/e) =
// 63.2121 mA.
TEST(InductorRiseScreen, LabelsAndTheCurrentWithRecomputedValues) {
    auto shots = runShots("710\n10\n100\n1\n{Shot result}");
    auto line = [](std::string_view text) {
        return framed(std::string(13, ' ') + std::string(text));
    };
    expectFields(shots.at("result"),
                 {{15, 1, line("Enter 4 known values. Press <ENTER> to skip the unknown.")},
                  {17, 1, line("Inductance         (Millihenrys) = ?       10.0000")},
                  {18, 1, line("Resistance                (Ohms) = ?       10.0000")},
                  {19, 1, line("Steady State Current (Milliamps) = ?      100.0000")},
                  {20, 1, line("Time              (Milliseconds) = ?        1.0000")},
                  {21, 1, line("Instanteneous current (Milliamps)=         63.2121")}},
                 "current solved");
}

// In the last case e^-15 is about 3.06e-7, some 5.1 steps of a 32-bit float just below 1. Rounded
// to 5 steps its logarithm is about -15.03 instead of -15, and 10 x 15 / 15.03 gives the expected
// inductance of 9.98 rather than the 10 typed.
TEST(InductorRiseScreen, EachSkippedQuantityIsSolvedAfterTheCurrent) {
    // Where a row is empty in both lists, such as the current in the inductance case, its value is
    // not checked.
    runRiseCases('7', {
                          {"time",
                           "10\n10\n100\n\n63.212\n",
                           allAsked,
                           {"10.0000", "10.0000", "100.0000", "", ""},
                           {{20, 51, 14, 1.0, lastDigit}, {21, 51, 14, 63.212, lastDigit}}},
                          {"inductance",
                           "\n10\n100\n1\n63.212\n",
                           allAsked,
                           {"", "10.0000", "100.0000", "1.0000", ""},
                           {{17, 51, 14, 10.0, lastDigit}}},
                          {"resistance",
                           "10\n\n100\n1\n63.212\n",
                           allAsked,
                           {"10.0000", "", "100.0000", "1.0000", ""},
                           {{18, 51, 14, 10.0, lastDigit}}},
                          {"steady current",
                           "10\n10\n\n1\n63.212\n",
                           allAsked,
                           {"10.0000", "10.0000", "", "1.0000", ""},
                           {{19, 51, 14, 100.0, lastDigit}}},
                          {"a resistance of -5 is replaced",
                           "10\n-5\n100\n1\n63.212\n",
                           allAsked,
                           {"10.0000", "", "100.0000", "1.0000", ""},
                           {{18, 51, 14, 10.0, lastDigit}}},
                          {"15 ms: the current is nearly Iss and L is recomputed low",
                           "10\n10\n100\n15\n",
                           fifthNotAsked,
                           {"", "10.0000", "100.0000", "15.0000", "100.0000"},
                           {{17, 51, 14, 9.98, 0.005}}},
                      });
}

TEST(InductorRiseScreen, ASecondRunAsksTheCurrentAgain) {
    expectSecondRunAsksTheFifth('7', "10\n10\n100\n1\n");
}

// e^-20 is about 2e-9, less than half a 32-bit step below 1, so 1 - e^-20 is stored as exactly 1
// and the computed current equals the steady one. The other two cases skip the time and type such
// a current directly.
TEST(InductorRiseScreen, ACurrentAtOrAboveTheSteadyCurrentFaults) {
    expectFaults('7', {{"20 ms: the stored current equals Iss", "10\n10\n100\n20\n"},
                       {"a current equal to Iss", "10\n10\n100\n\n100\n"},
                       {"a current above Iss", "10\n10\n100\n\n120\n"}});
}

}  // namespace
}  // namespace vk::testing
