// Component texts to kind, impedance part, symbol and final text.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "console/builtin_lists.hpp"
#include "console/graphics_screen.hpp"
#include "console/number_model.hpp"
#include "console/value_lists.hpp"
#include "divider/component_parser.hpp"
#include "divider/divider.hpp"
#include "divider/unit_suffix_table.hpp"
#include "support/case_name.hpp"

namespace vk {
namespace {

enum class Part { resistance, inductive, capacitive };
enum class Symbol { resistor, inductor, capacitor };

// A case with `fault` set is checked for the fault kind and for zero parts; its value, symbol and
// final text are not compared.
struct ComponentCase {
    const char* name;
    const char* text;
    float frequencyHz;
    Part part;
    float value;  // of `part`, in ohms; the other two stay 0
    Symbol symbol;
    const char* finalText;
    std::optional<FaultKind> fault;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const ComponentCase& c, std::ostream* out) {
    *out << c.name;
}

// 2 x 3.14159 x f x value and its reciprocal, with 3.14159 as a 32-bit real.
const ComponentCase componentCases[] = {
    {"R27", "R27", 1000, Part::resistance, 27, Symbol::resistor, "R27", {}},
    {"LowerCaseKind", "r27", 1000, Part::resistance, 27, Symbol::resistor, "r27", {}},
    {"NoKindLetter", "27", 1000, Part::resistance, 27, Symbol::resistor, "R27", {}},
    {"NoKindWithSuffix", "4.7k", 1000, Part::resistance, 4700, Symbol::resistor, "R4.7k", {}},
    {"SuffixInside", "R4k7", 1000, Part::resistance, 4, Symbol::resistor, "R4k7", {}},
    {"Mega", "R1M", 1000, Part::resistance, 1E+6f, Symbol::resistor, "R1M", {}},
    {"Milli", "R1m", 1000, Part::resistance, 1E-3f, Symbol::resistor, "R1m", {}},
    {"Inductor", "L50m", 1000, Part::inductive, 314.159027f, Symbol::inductor, "L50m", {}},
    {"Capacitor", "C.01u", 1000, Part::capacitive, 15915.5068f, Symbol::capacitor, "C.01u", {}},
    {"UpperCaseMicro",
     "C10U",
     1000,
     Part::capacitive,
     1.59155079E-5f,
     Symbol::capacitor,
     "C10U",
     {}},
    {"OtherLetter", "X5", 1000, Part::resistance, 0, Symbol::resistor, "RX5", {}},
    {"BareR", "R", 1000, Part::resistance, 0, Symbol::resistor, "R", {}},
    {"BareL", "L", 1000, Part::inductive, 0, Symbol::inductor, "L", {}},
    {"BareC", "C", 1000, Part::capacitive, 0, Symbol::capacitor, "C", FaultKind::divisionByZero},
    {"ZeroC", "C0", 1000, Part::capacitive, 0, Symbol::capacitor, "C0", FaultKind::divisionByZero},
    {"Negative", "R-5", 1000, Part::resistance, -5, Symbol::resistor, "R-5", {}},
    {"PointThenPercent", "R1.5%", 1000, Part::resistance, 0, Symbol::resistor, "R1.5%",
     FaultKind::typeMismatch},
    {"ExponentThenAmpersand", "R1E2&", 1000, Part::resistance, 0, Symbol::resistor, "R1E2&",
     FaultKind::typeMismatch},
    {"WholeThenPercent", "R5%", 1000, Part::resistance, 5, Symbol::resistor, "R5%", {}},
    {"InductorNearDc", "L10m", 1E-20f, Part::inductive, 6.28318E-22f, Symbol::inductor, "L10m", {}},
};

// Worked values: "L50m" at 1000 Hz is 2 x 3.14159 x 1000 x 0.05 = 314.159 ohms, and "C.01u" is 1 /
// (6283.18 x 1E-8) = 15915.5. The suffix is the last character, matched with its case: "C10U" has
// none, so it counts as 10 and gives 1 / 62831.8 = 1.59155E-5, and "R4k7" ends in 7 and reads as
// 4. "X5" has no kind letter, gets "R" put in front and reads as 0.
class ComponentEntry : public testing::TestWithParam<ComponentCase> {};

TEST_P(ComponentEntry, ParsesAsTyped) {
    const ComponentCase& c = GetParam();
    const ProgramConstants constants;
    ValueLists lists(builtinListLines());
    ComponentSlot slot;
    slot.componentText = c.text;

    if (c.fault) {
        try {
            parseComponent(slot, c.frequencyHz, lists, constants);
            FAIL() << "no fault";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.kind(), *c.fault);
        }
        // FAIL returns from the test, so this point is reached after a caught fault. "C0" or
        // "R1.5%" must not leave a half-finished result in the slot.
        EXPECT_EQ(slot.resistance, 0);
        EXPECT_EQ(slot.inductiveReactance, 0);
        EXPECT_EQ(slot.capacitiveReactance, 0);
        return;
    }

    parseComponent(slot, c.frequencyHz, lists, constants);
    // The parser edits the slot's own text: "27" becomes "R27", while "r27" keeps its small
    // letter.
    EXPECT_EQ(slot.componentText, c.finalText);
    const float expected[] = {
        c.part == Part::resistance ? c.value : 0,
        c.part == Part::inductive ? c.value : 0,
        c.part == Part::capacitive ? c.value : 0,
    };
    // EXPECT_FLOAT_EQ allows 4 units in the last place for the rounding of 32-bit products. The
    // margin shrinks with the value, so 6.28318E-22 is still told apart from 0.
    EXPECT_FLOAT_EQ(slot.resistance, expected[0]);
    EXPECT_FLOAT_EQ(slot.inductiveReactance, expected[1]);
    EXPECT_FLOAT_EQ(slot.capacitiveReactance, expected[2]);
    const SchematicSymbols& symbols = schematicSymbols();
    const std::string& symbol = c.symbol == Symbol::resistor   ? symbols.resistor
                                : c.symbol == Symbol::inductor ? symbols.inductor
                                                               : symbols.capacitor;
    EXPECT_EQ(slot.symbolString, symbol);
}

INSTANTIATE_TEST_SUITE_P(Texts, ComponentEntry, testing::ValuesIn(componentCases),
                         test::CaseName{});

TEST(UnitSuffixTable, ReadsTheSuffixLineWithCaseKept) {
    ValueLists lists(builtinListLines());
    // `lists` stands at its first line, the pointer routine, so read must go to the suffix line
    // itself.
    const UnitSuffixTable table = UnitSuffixTable::read(lists);
    const char* suffixes[] = {"M", "K", "k", "m", "u", "n", "p"};
    const float multipliers[] = {1E+6f, 1E+3f, 1E+3f, 1E-3f, 1E-6f, 1E-9f, 1E-12f};
    for (std::size_t row = 0; row < UnitSuffixTable::size; ++row) {
        EXPECT_EQ(table.rows()[row].suffix, suffixes[row]);
        EXPECT_EQ(table.rows()[row].multiplier, multipliers[row]);
    }
}

TEST(UnitSuffixTable, MatchesTheLastCharacterExactly) {
    ValueLists lists(builtinListLines());
    const UnitSuffixTable table = UnitSuffixTable::read(lists);
    EXPECT_EQ(table.multiplierFor("R1M"), 1E+6f);
    EXPECT_EQ(table.multiplierFor("R1m"), 1E-3f);
    EXPECT_EQ(table.multiplierFor("R1K"), 1E+3f);
    EXPECT_EQ(table.multiplierFor("C5p"), 1E-12f);
    EXPECT_EQ(table.multiplierFor("C10U"), 1);
    EXPECT_EQ(table.multiplierFor("R4k7"), 1);
    // The trailing blank is the last character, so the 'k' before it does not count and the factor
    // is 1, as for an empty text.
    EXPECT_EQ(table.multiplierFor("Rmk "), 1);
    EXPECT_EQ(table.multiplierFor(""), 1);
}

TEST(UnitSuffixTable, EveryParseRereadsTheLineWhereverTheListsStand) {
    const ProgramConstants constants;
    ValueLists lists(builtinListLines());
    lists.restoreList(0);
    // Leaves the position inside the pointer routine for the first run; the later runs start from
    // wherever the parse before them stopped. The result must be 2 x 1000 each time.
    lists.readWhole();
    for (int run = 0; run < 3; ++run) {
        ComponentSlot slot;
        slot.componentText = "R2k";
        parseComponent(slot, 1000, lists, constants);
        EXPECT_EQ(slot.resistance, 2000);
    }
}

TEST(SchematicSymbols, InductorIsJoinedFromItsPieces) {
    const SchematicSymbols& symbols = schematicSymbols();
    EXPECT_EQ(symbols.resistor, "D8F3G7F7G7F7G3D8");
    EXPECT_EQ(symbols.capacitor, "D21NL10NR10BD8NL10NR10D21");
    EXPECT_EQ(symbols.wire, "D50");
    EXPECT_EQ(symbols.inductor.size(), 171u);
    // rfind with position 0 can match just at the start, so this tests the prefix without
    // searching the whole string.
    EXPECT_EQ(symbols.inductor.rfind("D8R5TA330", 0), 0u);
    // Both cuts, between "T" and "A330" and between "R" and "3", fall inside this run.
    const std::string acrossCut = "TA60R3TA0R6TA330R5TA300";
    std::size_t runs = 0;
    for (std::size_t at = symbols.inductor.find(acrossCut); at != std::string::npos;
         at = symbols.inductor.find(acrossCut, at + 1)) {
        ++runs;
    }
    EXPECT_EQ(runs, 2u);
    EXPECT_EQ(symbols.inductor.substr(symbols.inductor.size() - 5), "TA0D9");
}

// Every symbol is 50 units tall; the inductor alone ends 2 units to the right.
TEST(SchematicSymbols, EachEndsFiftyUnitsBelowItsStart) {
    const SchematicSymbols& symbols = schematicSymbols();
    struct {
        const std::string& drawing;
        PixelPosition end;
    } const cases[] = {
        {symbols.resistor, {143, 60}},
        {symbols.capacitor, {143, 60}},
        {symbols.inductor, {145, 60}},
        {symbols.wire, {143, 60}},
    };
    for (const auto& c : cases) {
        // A new screen for each symbol keeps the pen and the turn of one drawing from reaching the
        // next.
        GraphicsScreen screen;
        // Moves the pen to {143, 10} without drawing. From there the resistor goes down 8 + 3 + 7
        // + 7 + 7 + 7 + 3 + 8 = 50 to y = 60, and its diagonals cancel sideways: 3 - 7 + 7 - 7 + 7
        // - 3 = 0. In the capacitor, N brings the pen back after each side stroke, so 21 + 8 + 21
        // = 50 counts.
        screen.drawString("BM143,10");
        screen.drawString(c.drawing);
        EXPECT_EQ(screen.pen(), c.end) << c.drawing;
        // The turn is back at 0: a further move goes straight down.
        screen.drawString("D10");
        EXPECT_EQ(screen.pen(), (PixelPosition{c.end.x, c.end.y + 10})) << c.drawing;
    }
}

}  // namespace
}  // namespace vk
