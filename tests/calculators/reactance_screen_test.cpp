// Option 5 through the whole program: which entries are asked, the derived values and the end.
#include <gtest/gtest.h>

#include "screen_fields.hpp"

namespace vk::testing {
namespace {

constexpr int firstRow = 17;

// The six fields from column 48: the entry's question mark (or a blank when the entry was not
// asked), a blank, and the 14-column result ("" when nothing was shown there).
std::vector<Field> reactanceFields(std::array<bool, 6> asked,
                                   std::array<std::string_view, 6> shown) {
    std::vector<Field> fields;
    for (int i = 0; i < 6; ++i) {
        fields.push_back({firstRow + i, 48, asked[i] ? "?" : " "});
        if (!shown[i].empty()) {
            fields.push_back(
                {firstRow + i, 49, std::string(14 - shown[i].size(), ' ') + std::string(shown[i])});
        }
    }
    return fields;
}

struct ReactanceCase {
    const char* name;
    const char* keys;  // typed after the menu's 5
    std::array<bool, 6> asked;
    std::array<std::string_view, 6> shown;  // L mH, C uF, F kHz, X, R, Q
};

TEST(ReactanceScreen, EntriesAskedAndValuesDerived) {
    const std::vector<ReactanceCase> cases{
        {"L and C: F and X not asked, R then Q derived",
         "1\n1\n10\n",
         {true, true, false, false, true, false},
         {"1.0000", "1.0000", "5.0329", "31.6228", "10.0000", "3.1623"}},
        {"F and X give L and C, then R gives Q",
         "\n\n1\n100\n5\n",
         {true, true, true, true, true, false},
         {"15.9155", "1.5916", "1.0000", "100.0000", "5.0000", "20.0000"}},
        {"F, R and Q: X by rule 7, L and C on the second pass",
         "\n\n10\n\n2\n50\n",
         {true, true, true, true, true, true},
         {"1.5916", "0.1592", "10.0000", "100.0000", "2.0000", "50.0000"}},
        {"L and F: R and Q asked and left empty; still waits since X is known",
         "10\n\n1.5\n\n\n",
         {true, true, true, false, true, true},
         {"10.0000", "1.1258", "1.5000", "94.2477", "", ""}},
        // L x 1000 is a 32-bit product (4444.4442 if it were wider), C x 1000000 a 64-bit one
        // (4444.4443 if it were 32-bit).
        {"L alone is shown as a 32-bit product",
         "4444.4444\n\n\n\n1\n\n",
         {true, true, true, true, true, true},
         {"4444.4443", "", "", "", "1.0000", ""}},
        {"C alone is shown as a 64-bit product",
         "\n4444.4444\n\n\n1\n\n",
         {true, true, true, true, true, true},
         {"", "4444.4446", "", "", "1.0000", ""}},
    };
    for (const ReactanceCase& c : cases) {
        auto shots = runShots(std::string("5") + c.keys + "{Shot result}");
        const Shot& shot = shots.at("result");
        expectFields(shot,
                     {{15, 1,
                       framed(std::string(13, ' ') +
                              "Enter known values. Press <ENTER> to skip the unknowns.")},
                      {17, 15, "Inductance       (Millihenrys) ="},
                      {22, 15, "Inductor Q factor              ="}},
                     c.name);
        expectFields(shot, reactanceFields(c.asked, c.shown), c.name);
        EXPECT_EQ(shot.state, "running") << c.name;
    }
}

TEST(ReactanceScreen, WithRAndXBothZeroItReturnsWithoutAWait) {
    const std::vector<std::pair<const char*, std::string>> cases{
        {"every entry empty", ""},
        {"only L", "4"},
        {"a negative L, neither used nor shown", "-4"},
    };
    for (const auto& [name, inductance] : cases) {
        // Five entries, then the screen while the Q entry waits on row 22.
        auto shots = runShots("5" + inductance + "\n\n\n\n\n{Shot q}\n{Shot after}");
        const Shot& atQ = shots.at("q");
        EXPECT_EQ(atQ.cursor, (TextPosition{22, 50})) << name;
        std::array<std::string_view, 6> shown{};
        if (inductance == "4") shown[0] = "4.0000";
        expectFields(atQ, reactanceFields({true, true, true, true, true, true}, shown), name);
        if (inductance == "-4") expectFields(atQ, {{17, 48, "? -4 "}}, name);
        EXPECT_TRUE(showsMenu(shots.at("after"))) << name;
    }
}

TEST(ReactanceScreen, AKeyEndsTheWaitAndTheNextRunStartsClean) {
    auto shots = runShots("51\n1\n10\n{Shot result}x5\n\n\n\n\n{Shot again}");
    EXPECT_EQ(columns(shots.at("result").rows[21], 49, 62), "        3.1623");
    const Shot& again = shots.at("again");
    EXPECT_EQ(again.cursor, (TextPosition{22, 50}));
    expectFields(again, reactanceFields({true, true, true, true, true, true}, {}), "second run");
}

}  // namespace
}  // namespace vk::testing
