// Option 3 through the whole program: the entry grid, the totals and the standard values.
#include <gtest/gtest.h>

#include "screen_fields.hpp"

namespace vk::testing {
namespace {

// One result line: menuMargin, the series label and value, the parallel label and value.
std::string resultLine(std::string_view seriesLabel, std::string_view series,
                       std::string_view parallelLabel, std::string_view parallel) {
    // Right-aligns a value in 14 columns. The value must not be longer, as the unsigned
    // subtraction would wrap to a huge count; "123456792.0000" fills the field exactly and gets no
    // padding.
    auto field = [](std::string_view value) {
        return std::string(14 - value.size(), ' ') + std::string(value);
    };
    return framed(std::string(10, ' ') + std::string(seriesLabel) + field(series) +
                  std::string(parallelLabel) + field(parallel));
}

// The three result lines from the given row.
std::vector<Field> results(int row, std::array<std::string_view, 6> values) {
    // The first three values belong to the series column and the last three to the parallel
    // column, so each line pairs values[i] with values[i + 3].
    return {
        {row, 1, resultLine("   Total series -", values[0], "   Total parallel -", values[3])},
        {row + 1, 1, resultLine("   Standard 5%  -", values[1], "   Standard 5%    -", values[4])},
        {row + 2, 1, resultLine("   Standard 1%  -", values[2], "   Standard 1%    -", values[5])},
    };
}

// 4700 + 2200 = 6900 in series and 4700 x 2200 / 6900 = 1498.5507 in parallel. Of the 1%
// neighbours 6810 and 6980, the second is nearer to 6900 (80 away against 90).
TEST(ResistorNetworkScreen, WorkedExampleLaysOutEntriesAndResults) {
    auto shots = runShots("34700\n2200\n\n{Shot result}");
    const Shot& shot = shots.at("result");
    std::vector<Field> fields{
        {15, 1, framed("             Enter resistor values or press <ENTER> for totals.")},
        {16, 1, framed("")},
        {17, 1,
         framed(std::string(10, ' ') + "   R1? 4700" + "   " + "   R2? 2200" + "   " + "   R3? ")},
        {18, 1, framed("")},
    };
    for (const Field& field : results(
             19, {"6900.0000", "6800.0000", "6980.0000", "1498.5507", "1500.0000", "1500.0000"})) {
        fields.push_back(field);
    }
    expectFields(shot, fields, "4700 and 2200");
    EXPECT_EQ(shot.state, "running");
}

struct NetworkCase {
    const char* name;
    const char* keys;  // typed after the menu's 3
    // Two rows below the row where the next entry would go, less one if the last prompt did not
    // fill its row: 19 while the prompts end inside row 17, 20 once a fourth prompt completes it.
    int resultRow;
    std::array<std::string_view, 6> values;  // series, 5%, 1%, parallel, 5%, 1%
};

// The expected texts include rounding. 123456789 becomes 123456792 because 32-bit floats of that
// size are 8 apart, and a lone 1000 has the parallel total 999.9999, as a reciprocal taken twice
// in 32 bits gives. The total 10.5 lies midway between the 5% values 10 and 11 and must go to 11.
TEST(ResistorNetworkScreen, TotalsAndStandardValues) {
    const std::vector<NetworkCase> cases{
        {"a single 4700",
         "4700\n\n",
         19,
         {"4700.0000", "4700.0000", "4750.0000", "4700.0000", "4700.0000", "4750.0000"}},
        {"a single 1000",
         "1000\n\n",
         19,
         {"1000.0000", "1000.0000", "1000.0000", "999.9999", "1000.0000", "1000.0000"}},
        {"5 and 5.5: the series total on a midpoint",
         "5\n5.5\n\n",
         19,
         {"10.5000", "11.0000", "10.5000", "2.6190", "2.7000", "2.6100"}},
        {"123456789",
         "123456789\n\n",
         19,
         {"123456792.0000", "120000000.0000", "124000000.0000", "123456792.0000", "120000000.0000",
          "124000000.0000"}},
        {"0.001 normalises above the tables",
         ".001\n\n",
         19,
         {"0.0010", "0.0000", "0.0000", "0.0010", "0.0000", "0.0000"}},
        {"a final entry fourth in its row leaves two empty rows",
         "1\n1\n1\n\n",
         20,
         {"3.0000", "3.0000", "3.0100", "0.3333", "0.3300", "0.3320"}},
    };
    for (const NetworkCase& c : cases) {
        auto shots = runShots(std::string("3") + c.keys + "{Shot result}");
        expectFields(shots.at("result"), results(c.resultRow, c.values), c.name);
    }
}

// A slot is 14 columns wide, so the four in a row start at columns 12, 26, 40 and 54. The sixth
// prompt begins at 26 and takes seven columns, "   R6? ", which leaves the cursor at 33.
TEST(ResistorNetworkScreen, TheFifthEntryStartsTheNextRow) {
    auto shots = runShots("31\n2\n3\n4\n5\n{Shot sixth}");
    const Shot& shot = shots.at("sixth");
    expectFields(shot,
                 {{17, 12, "   R1? 1         R2? 2         R3? 3         R4? 4"},
                  {18, 1, "\u2551          "},
                  {18, 12, "   R5? 5         R6? "}},
                 "five entries");
    EXPECT_EQ(shot.cursor, (TextPosition{18, 33}));
}

// No key is sent between the last entry and the shot, so the menu has to appear without a wait.
// The pair 2 and -2 returns here while 100 and -100 faults in the test below; 1/2 is exact in
// binary and 1/100 is not.
TEST(ResistorNetworkScreen, EmptyOrCancellingListsReturnAtOnce) {
    for (const char* keys : {"\n", "2\n-2\n\n"}) {
        auto shots = runShots(std::string("3") + keys + "{Shot menu}");
        EXPECT_TRUE(showsMenu(shots.at("menu"))) << keys;
    }
}

TEST(ResistorNetworkScreen, FaultsEndOnTheFaultScreen) {
    // Four entries to a row put 36 of them on rows 17 to 25, so the next prompt would need row 26.
    std::string thirtySix;
    for (int i = 0; i < 36; ++i) thirtySix += "1\n";
    // 27 entries and the empty 28th fill seven rows, 17 to 23. The results then start two rows
    // below row 24, on row 26.
    std::string twentySeven;
    for (int i = 0; i < 27; ++i) twentySeven += "1\n";
    const std::vector<std::pair<const char*, std::string>> cases{
        {"a single negative value", "-5\n\n"},
        {"100 and -100: a series total of 0", "100\n-100\n\n"},
        {"the 37th entry would stand on row 26", thirtySix},
        {"results would start beyond row 25", twentySeven + "\n"},
    };
    for (const auto& [name, keys] : cases) {
        auto shots = runShots("3" + keys + "{Shot fault}x{Shot menu}");
        EXPECT_TRUE(showsFaultScreen(shots.at("fault"))) << name;
        EXPECT_TRUE(showsMenu(shots.at("menu"))) << name;
    }
}

TEST(ResistorNetworkScreen, ALaterRunNumbersItsEntriesFromROneAgain) {
    // After a completed run and after a fault, the menu has cleared the entry count.
    for (const char* first : {"4700\n\n{Shot first}x", "-5\n\n{Shot first}x"}) {
        // Both prefixes end with the x that leaves the results or the fault screen, so the
        // following 3 reaches the menu and 1000 is the first entry.
        auto shots = runShots(std::string("3") + first + "31000\n\n{Shot again}");
        const Shot& again = shots.at("again");
        expectFields(again, {{17, 12, "   R1? 1000      R2? "}}, first);
        expectFields(again,
                     results(19, {"1000.0000", "1000.0000", "1000.0000", "999.9999", "1000.0000",
                                  "1000.0000"}),
                     first);
    }
}

// The counterpart of the 37th-entry fault above: 36 prompts are still accepted. Just 35 values are
// typed, so that the shot catches the last prompt open.
TEST(ResistorNetworkScreen, ThirtySixEntriesScrollWithoutAFault) {
    std::string keys;
    for (int i = 0; i < 35; ++i) keys += "1\n";
    auto shots = runShots("3" + keys + "{Shot last}");
    const Shot& shot = shots.at("last");
    EXPECT_FALSE(showsFaultScreen(shot));
    // The 36th entry waits on row 25, column 54; the rows above have scrolled.
    EXPECT_EQ(columns(shot.rows[24], 54, 61), "   R36? ");
    EXPECT_EQ(shot.cursor, (TextPosition{25, 62}));
}

}  // namespace
}  // namespace vk::testing
