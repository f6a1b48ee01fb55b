// Options whose screens are not built yet return to the menu at once.
#include "calculators/calculators.hpp"

namespace vk {

StandardSeries loadStandardSeries(ValueLists&) { return {}; }
void CalculatorQuantities::clearForMenu() {}
void runOhmsLawSolver(OptionContext&, CalculatorQuantities&) {}
void runResistorNetwork(OptionContext&, CalculatorQuantities&, const StandardSeries&) {}
void runReactanceSolver(OptionContext&, CalculatorQuantities&) {}
void runCapacitorRise(OptionContext&, CalculatorQuantities&) {}
void runInductorRise(OptionContext&, CalculatorQuantities&) {}

}  // namespace vk
