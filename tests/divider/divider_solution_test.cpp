// Series current and node voltages from the running totals.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "console/builtin_lists.hpp"
#include "console/number_model.hpp"
#include "console/value_lists.hpp"
#include "divider/component_parser.hpp"
#include "divider/divider.hpp"
#include "divider/divider_solution.hpp"
#include "support/case_name.hpp"

namespace vk {
namespace {

// Parses up to three texts at frequencyHz; "" leaves a slot as bare wire.
std::array<ComponentSlot, 3> chain(float frequencyHz, std::array<const char*, 3> texts) {
    const ProgramConstants constants;
    ValueLists lists(builtinListLines());
    std::array<ComponentSlot, 3> slots{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].componentText = texts[i];
        if (slots[i].componentText.empty()) {
            slots[i].symbolString = schematicSymbols().wire;
        } else {
            parseComponent(slots[i], frequencyHz, lists, constants);
        }
    }
    return slots;
}

struct SolutionCase {
    const char* name;
    float frequencyHz;
    float sourceVolts;
    std::array<const char*, 3> texts;
    float currentMilliamperes;
    float node2Volts;
    float node3Volts;
};

void PrintTo(const SolutionCase& c, std::ostream* out) {
    *out << c.name;
}

// Expected values to the four decimals the schematic shows.
const SolutionCase solutionCases[] = {
    {"ResistorCapacitor", 1000, 10, {"R1k", "C.1u", ""}, 5.3202f, 8.4673f, 0},
    {"TwoResistors", 1000, 1, {"R1k", "R1k", ""}, 0.5f, 0.5f, 0},
    {"RisesAboveSource", 1000, 1, {"L50m", "R100", "C1u"}, 5.4212f, 1.0190f, 0.8628f},
    {"DcCapacitorBlocks", 1E-20f, 5, {"R1k", "C1u", ""}, 0, 5, 0},
    {"DcInductorShorts", 1E-20f, 5, {"R100", "L10m", ""}, 50, 0, 0},
    {"EmptyTopSlot", 1000, 3, {"", "R27", ""}, 111.1111f, 3, 0},
};

class DividerSolutionTable : public testing::TestWithParam<SolutionCase> {};

TEST_P(DividerSolutionTable, SolvesTheChain) {
    const SolutionCase& c = GetParam();
    const auto solution = solveDivider(chain(c.frequencyHz, c.texts), c.sourceVolts);
    ASSERT_TRUE(solution.has_value());
    EXPECT_EQ(solution->nodeVolts[0], c.sourceVolts);
    EXPECT_NEAR(solution->seriesCurrent * 1000, c.currentMilliamperes, 5E-5);
    EXPECT_NEAR(solution->nodeVolts[1], c.node2Volts, 5E-5);
    EXPECT_NEAR(solution->nodeVolts[2], c.node3Volts, 5E-5);
}

INSTANTIATE_TEST_SUITE_P(Chains, DividerSolutionTable, testing::ValuesIn(solutionCases),
                         test::CaseName{});

TEST(DividerSolution, TotalsOfExactlyZeroGiveNoSolution) {
    EXPECT_FALSE(solveDivider(chain(1000, {"", "", ""}), 1).has_value());
    EXPECT_FALSE(solveDivider(chain(1000, {"R5", "R-5", ""}), 1).has_value());
    EXPECT_FALSE(solveDivider(chain(1000, {"R0", "L", "X"}), 1).has_value());
}

TEST(DividerSolution, CancellingReactancesWithoutResistanceDivideByZero) {
    std::array<ComponentSlot, 3> slots{};
    slots[0].inductiveReactance = 200;
    slots[1].capacitiveReactance = 200;
    try {
        solveDivider(slots, 1);
        FAIL() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.kind(), FaultKind::divisionByZero);
    }
}

// The lower nodes come from the stored full totals less the slots above: the 1 ohm lost to
// 32-bit rounding in the full total leaves 0 for node 2 and -1 for node 3.
TEST(DividerSolution, LowerNodesSubtractFromTheStoredTotals) {
    std::array<ComponentSlot, 3> slots{};
    slots[0].resistance = 1E10f;
    slots[1].resistance = 1;
    const auto solution = solveDivider(slots, 1);
    ASSERT_TRUE(solution.has_value());
    EXPECT_FLOAT_EQ(solution->seriesCurrent, 1E-10f);
    EXPECT_EQ(solution->nodeVolts[1], 0);
    EXPECT_FLOAT_EQ(solution->nodeVolts[2], 1E-10f);
}

// Each slot's part is added to the stored running total: 1E8 + 4 rounds back to 1E8 twice,
// where one wide sum of all three would give 100000008.
TEST(DividerSolution, RunningTotalsAreStoredAfterEachSlot) {
    std::array<ComponentSlot, 3> slots{};
    slots[0].resistance = 1E8f;
    slots[1].resistance = 4;
    slots[2].resistance = 4;
    EXPECT_EQ(ImpedanceTotals::over(slots).resistance, 1E8f);
}

TEST(DividerSolution, ResultsBeyondSinglePrecisionOverflow) {
    std::array<ComponentSlot, 3> slots{};
    slots[0].resistance = 1E-30f;
    try {
        solveDivider(slots, 1E10f);
        FAIL() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.kind(), FaultKind::overflow);
    }
}

}  // namespace
}  // namespace vk
