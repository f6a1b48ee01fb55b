#pragma once
// Options 2, 3, 5, 6 and 7 and the standard-value tables.
#include <array>

#include "console/option_context.hpp"

namespace vk {

struct StandardSeries {
    std::array<float, 25> fivePercent{};
    std::array<float, 97> onePercent{};
};

// Reads both tables from the value lists (start-up).
StandardSeries loadStandardSeries(ValueLists& lists);

// The calculators' program-wide working quantities.
struct CalculatorQuantities {
    // Zeroes the quantities the menu clears before every choice.
    void clearForMenu();
};

void runOhmsLawSolver(OptionContext& context, CalculatorQuantities& quantities);
void runResistorNetwork(OptionContext& context, CalculatorQuantities& quantities,
                        const StandardSeries& series);
void runReactanceSolver(OptionContext& context, CalculatorQuantities& quantities);
void runCapacitorRise(OptionContext& context, CalculatorQuantities& quantities);
void runInductorRise(OptionContext& context, CalculatorQuantities& quantities);

}  // namespace vk
