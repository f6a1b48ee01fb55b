#pragma once
// Options 2, 3, 5, 6 and 7 and the standard-value tables.
#include "calculators/capacitor_rise.hpp"
#include "calculators/inductor_rise.hpp"
#include "calculators/ohms_law_solver.hpp"
#include "calculators/reactance_solver.hpp"
#include "calculators/standard_series.hpp"
#include "console/option_context.hpp"

namespace vk {

// The calculators' program-wide working quantities.
struct CalculatorQuantities {
    OhmsLawQuantities ohmsLaw;
    float networkEntryCount = 0;  // the resistor label number of option 3
    ReactanceQuantities reactance;
    CapacitorRiseQuantities capacitorRise;
    InductorRiseQuantities inductorRise;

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
