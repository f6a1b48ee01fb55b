/*
 * Asks for voltage, current, resistance and power in turn and solves for the rest after each
 * entry. Every entry goes through the same path: store the value, move the entry row on, apply the
 * rules, show the known quantities and put the cursor back for the next question. The row and
 * columns live in the context's shared positions, so run sets them before the first entry.
 */
#include "calculators/ohms_law_solver.hpp"

#include <array>

#include "calculators/calculator_screen.hpp"
#include "calculators/calculators.hpp"
#include "calculators/solver_rule.hpp"

namespace vk {

namespace {

using Q = OhmsLawQuantities;

// Each assignment is stored as a 32-bit real before the next one is formed.
const std::array<SolverRule<Q, 2>, 6> ohmsLawRules{{
    {{&Q::amps, &Q::ohms},
     nullptr,
     [](Q& q) {
         // The power uses the voltage just stored, so these two lines must keep their order: 2
         // amps and 3 ohms give 6 volts, then 12 watts.
         q.volts = toSingle(Wide{q.amps} * q.ohms);
         q.watts = toSingle(Wide{q.amps} * q.volts);
     }},
    {{&Q::amps, &Q::volts},
     nullptr,
     [](Q& q) {
         // The resistance comes first because the power divides by it.
         q.ohms = toSingle(divide(q.volts, q.amps));
         q.watts = toSingle(divide(Wide{q.volts} * q.volts, q.ohms));
     }},
    {{&Q::volts, &Q::ohms},
     nullptr,
     [](Q& q) {
         q.amps = toSingle(divide(q.volts, q.ohms));
         q.watts = toSingle(divide(Wide{q.volts} * q.volts, q.ohms));
     }},
    {{&Q::watts, &Q::ohms},
     nullptr,
     [](Q& q) {
         // From P = I * I * R: 12 watts in 3 ohms give the root of 4, 2 amps, and then 6 volts.
         q.amps = toSingle(power(divide(q.watts, q.ohms), 0.5));
         q.volts = toSingle(Wide{q.amps} * q.ohms);
     }},
    {{&Q::volts, &Q::watts}, nullptr, [](Q& q) { q.amps = toSingle(divide(q.watts, q.volts)); }},
    {{&Q::amps, &Q::watts},
     nullptr,
     [](Q& q) { q.ohms = toSingle(divide(q.watts, Wide{q.amps} * q.amps)); }},
}};

// The order matches the entries in run and the shown array in solveOhmsLaw, which puts results on
// rows 17 to 20.
constexpr std::array<std::string_view, 4> labels{
    "Voltage   (Volts) =",
    "Current    (Amps) =",
    "Resistance (Ohms) =",
    "Power     (Watts) =",
};

constexpr float firstRow = 17;

class OhmsLawSolver {
  public:
    OhmsLawSolver(OptionContext& context, OhmsLawQuantities& quantities)
        : context_(context), quantities_(quantities) {}

    void run() {
        printEntryForm(context_, "Enter two known values. Press <ENTER> to skip the unknowns.",
                       labels);
        EntryPositions& positions = context_.positions;
        positions.entryRow = firstRow;
        positions.entryColumn = 35;
        positions.resultColumn = 36;
        locateAt(context_.console.screen(), positions.entryRow, positions.entryColumn);
        enter(quantities_.volts);
        enter(quantities_.amps);
        // Voltage and current may already have settled these two; asking anyway would overwrite
        // the solved value.
        if (quantities_.ohms == 0) enter(quantities_.ohms);
        if (quantities_.watts == 0) enter(quantities_.watts);
        context_.waiter.waitKeyOrClick();
    }

  private:
    void enter(float& quantity) {
        // An empty line stores 0, which the rules take as unknown.
        quantity = enterValue(context_);
        solveOhmsLaw();
    }

    void solveOhmsLaw() {
        EntryPositions& positions = context_.positions;
        positions.entryRow = toSingle(Wide{positions.entryRow} + 1);
        applyOhmsLawRules(quantities_);
        const std::array<float, 4> shown{quantities_.volts, quantities_.amps, quantities_.ohms,
                                         quantities_.watts};
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Unknown quantities are skipped, so no zero is printed in their rows.
            if (shown[i] > 0) showResult(context_, Wide{firstRow} + i, shown[i]);
        }
        // Showing results moved the cursor, so it returns to the next entry's row.
        locateAt(context_.console.screen(), positions.entryRow, positions.entryColumn);
    }

    OptionContext& context_;
    OhmsLawQuantities& quantities_;
};

}  // namespace

void applyOhmsLawRules(OhmsLawQuantities& quantities) {
    applyRules(ohmsLawRules, quantities);
    // The last two rules find only one quantity, and the second pass finds the other. With 6 volts
    // and 12 watts the first pass gives 2 amps; the second then has volts and amps and gives 3
    // ohms.
    applyRules(ohmsLawRules, quantities);
}

void runOhmsLawSolver(OptionContext& context, CalculatorQuantities& quantities) {
    OhmsLawSolver(context, quantities.ohmsLaw).run();
}

}  // namespace vk
