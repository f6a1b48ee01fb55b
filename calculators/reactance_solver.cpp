/*
 * Works out inductance, capacitance, frequency, reactance, resistance and Q from the values typed
 * so far. A table of rules, each needing two known inputs, stores its results into the same
 * quantities the entries go to, with 0 standing for unknown. The solver asks for one value at a
 * time and, from the second entry on, reruns the rules after each and shows whatever is greater
 * than 0. Solving also moves the shared entry row, so the order of entries and solves decides
 * where the next prompt lands.
 */
#include "calculators/reactance_solver.hpp"

#include <array>

#include "calculators/calculator_screen.hpp"
#include "calculators/calculators.hpp"
#include "calculators/solver_rule.hpp"

namespace vk {

namespace {

using Q = ReactanceQuantities;

// 2 x pi x value, formed from the left.
Wide twoPi(float pi, float value) {
    // The leading Wide makes both products Wide; 2 * pi alone would be formed as a float.
    return Wide{2} * pi * value;
}

// Each output is stored as a 32-bit real before the next one is formed; a rule overwrites its
// outputs even when they were entered.
const std::array<SolverRule<Q, 2, float>, 9> reactanceRules{{
    {{&Q::frequency, &Q::inductance},
     nullptr,
     [](Q& q, float pi) {
         q.reactance = toSingle(twoPi(pi, q.frequency) * q.inductance);
         // Resonance gives LC = (1 / (2 pi F)) squared. With L = 0.01 H and F = 1000 Hz, the
         // reactance is about 62.8 ohms and C about 2.53 microfarads.
         q.capacitance =
             toSingle(divide(power(divide(1, twoPi(pi, q.frequency)), 2), q.inductance));
     }},
    {{&Q::frequency, &Q::capacitance},
     nullptr,
     [](Q& q, float pi) {
         q.reactance = toSingle(divide(1, twoPi(pi, q.frequency) * q.capacitance));
         q.inductance =
             toSingle(divide(power(divide(1, twoPi(pi, q.frequency)), 2), q.capacitance));
     }},
    {{&Q::frequency, &Q::reactance},
     nullptr,
     [](Q& q, float pi) {
         // At resonance coil and capacitor have the same reactance, so X and F alone give both
         // parts.
         q.capacitance = toSingle(divide(1, twoPi(pi, q.frequency) * q.reactance));
         q.inductance = toSingle(divide(q.reactance, twoPi(pi, q.frequency)));
     }},
    {{&Q::inductance, &Q::reactance},
     nullptr,
     [](Q& q, float pi) {
         // At resonance X squared = L / C. L = 0.01 H and X = 100 ohms give C = 1 microfarad and F
         // of about 1592 Hz.
         q.capacitance = toSingle(divide(q.inductance, power(q.reactance, 2)));
         q.frequency = toSingle(divide(q.reactance, twoPi(pi, q.inductance)));
     }},
    {{&Q::capacitance, &Q::reactance},
     nullptr,
     [](Q& q, float pi) {
         q.inductance = toSingle(power(q.reactance, 2) * q.capacitance);
         q.frequency = toSingle(divide(1, twoPi(pi, q.reactance) * q.capacitance));
     }},
    {{&Q::resistance, &Q::reactance},
     nullptr,
     [](Q& q, float) { q.qFactor = toSingle(divide(q.reactance, q.resistance)); }},
    {{&Q::resistance, &Q::qFactor},
     nullptr,
     [](Q& q, float) { q.reactance = toSingle(Wide{q.qFactor} * q.resistance); }},
    {{&Q::qFactor, &Q::reactance},
     nullptr,
     [](Q& q, float) { q.resistance = toSingle(divide(q.reactance, q.qFactor)); }},
    {{&Q::inductance, &Q::capacitance},
     nullptr,
     [](Q& q, float pi) {
         // Being last, this rule stores a frequency that the rules above can use only in the next
         // pass.
         q.frequency =
             toSingle(divide(1, Wide{2} * pi * power(Wide{q.inductance} * q.capacitance, 0.5)));
     }},
}};

// In row order: solveReactance shows each quantity at firstRow plus its index here.
constexpr std::array<std::string_view, 6> labels{
    "Inductance       (Millihenrys) =", "Capacity         (Microfarads) =",
    "Resonant Frequency (Kilohertz) =", "Reactance (Xl or Xc)    (Ohms) =",
    "Inductor DC Resistance  (Ohms) =", "Inductor Q factor              =",
};

constexpr float firstRow = 17;
constexpr float resistanceRow = 21;
// Capacitance is typed and shown in microfarads through this 64-bit factor.
constexpr double microfaradsPerFarad = 1000000;

class ReactanceSolver {
  public:
    ReactanceSolver(OptionContext& context, ReactanceQuantities& quantities)
        : context_(context), quantities_(quantities) {}

    void run() {
        printEntryForm(context_, "Enter known values. Press <ENTER> to skip the unknowns.", labels);
        EntryPositions& positions = context_.positions;
        positions.entryRow = firstRow;
        positions.entryColumn = 48;
        positions.resultColumn = 49;
        // Must be cleared before the first solve, or the frequency and reactance prompts would be
        // passed over.
        skipping_ = false;
        TextScreen& screen = context_.console.screen();
        Q& q = quantities_;

        locateAt(screen, positions.entryRow, positions.entryColumn);
        q.inductance = toSingle(divide(enterValue(context_), 1000));
        // No solve runs between the first two entries, so the row is moved by hand; later on
        // solveReactance moves it.
        positions.entryRow = toSingle(Wide{positions.entryRow} + 1);
        locateAt(screen, positions.entryRow, positions.entryColumn);
        q.capacitance = toSingle(divide(enterValue(context_), microfaradsPerFarad));
        solveReactance();
        if (!skipping_) {
            q.frequency = toSingle(Wide{enterValue(context_)} * 1000);
            solveReactance();
        }
        // Tested again because the frequency may have completed a pair: L and F already give C and
        // X.
        if (!skipping_) {
            q.reactance = enterValue(context_);
            solveReactance();
        }
        q.resistance = enterValue(context_);
        solveReactance();
        // With both R and X known, Q has already followed as X / R, so it is asked for only when
        // one of them is missing.
        if (q.resistance == 0 || q.reactance == 0) {
            q.qFactor = enterValue(context_);
            solveReactance();
        }
        // Nothing was found for either R or X, even after the Q entry: leave without waiting for a
        // key.
        if (q.resistance == 0 && q.reactance == 0) return;
        context_.waiter.waitKeyOrClick();
    }

  private:
    // Each call steps the entry row down once, solves, redraws the known values and puts the
    // cursor at the next prompt. An extra call would shift the prompts that follow.
    void solveReactance() {
        EntryPositions& positions = context_.positions;
        const Q& q = quantities_;
        int shownCount = 0;
        positions.entryRow = toSingle(Wide{positions.entryRow} + 1);
        applyReactanceRules(quantities_, context_.constants.piConstant);

        if (q.inductance > 0) {
            showResult(context_, firstRow, toSingle(Wide{q.inductance} * 1000));
            ++shownCount;
        }
        if (q.capacitance > 0) {
            showResult(context_, firstRow + 1, toDouble(Wide{q.capacitance} * microfaradsPerFarad));
            ++shownCount;
        }
        if (q.frequency > 0) {
            showResult(context_, firstRow + 2, toSingle(divide(q.frequency, 1000)));
            ++shownCount;
        }
        if (q.reactance > 0) {
            showResult(context_, firstRow + 3, q.reactance);
            ++shownCount;
        }
        if (q.resistance > 0) showResult(context_, firstRow + 4, q.resistance);
        if (q.qFactor > 0) showResult(context_, firstRow + 5, q.qFactor);

        // Once two of L, C, F and X are shown, F and X are not asked: R comes next.
        if (shownCount > 1 && !skipping_) {
            // Set once, so the jump to row 21 happens once. Without the flag, the solve after the
            // resistance entry would return to row 21 and Q would be asked there instead of on row
            // 22.
            skipping_ = true;
            positions.entryRow = resistanceRow;
        }
        locateAt(context_.console.screen(), positions.entryRow, positions.entryColumn);
    }

    OptionContext& context_;
    ReactanceQuantities& quantities_;
    bool skipping_ = false;
};

}  // namespace

void applyReactanceRules(ReactanceQuantities& quantities, float pi) {
    applyRules(reactanceRules, quantities, pi);
    // Lets early rules use what later ones stored. From L = 0.01 H and C = 1 microfarad, the first
    // pass finds only F, about 1592 Hz; this one adds X = 100 ohms.
    applyRules(reactanceRules, quantities, pi);
}

void runReactanceSolver(OptionContext& context, CalculatorQuantities& quantities) {
    ReactanceSolver(context, quantities.reactance).run();
}

}  // namespace vk
