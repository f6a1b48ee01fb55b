/*
 * Solves the series chain by first adding up all three slots, then removing them one at a time
 * from the top. The full totals give the current; what is left after each removal gives the
 * voltage of the next node down. Resistance and the two reactances stay separate until magnitude()
 * joins them, since opposite reactances cancel.
 */
#include "divider/divider_solution.hpp"

namespace vk {

ImpedanceTotals ImpedanceTotals::over(const std::array<ComponentSlot, 3>& slots) {
    // Running totals: each addition is stored as a 32-bit real before the next slot is added.
    ImpedanceTotals totals;
    for (const ComponentSlot& slot : slots) {
        const float resistance = toSingle(Wide{totals.resistance} + slot.resistance);
        const float capacitive =
            toSingle(Wide{totals.capacitiveReactance} + slot.capacitiveReactance);
        const float inductive = toSingle(Wide{totals.inductiveReactance} + slot.inductiveReactance);
        totals = {resistance, capacitive, inductive};
    }
    return totals;
}

void ImpedanceTotals::subtract(const ComponentSlot& slot) {
    // Each difference is computed before any is stored, so a fault stores none of them.
    const float resistanceLeft = toSingle(Wide{resistance} - slot.resistance);
    const float capacitiveLeft = toSingle(Wide{capacitiveReactance} - slot.capacitiveReactance);
    const float inductiveLeft = toSingle(Wide{inductiveReactance} - slot.inductiveReactance);
    resistance = resistanceLeft;
    capacitiveReactance = capacitiveLeft;
    inductiveReactance = inductiveLeft;
}

Wide ImpedanceTotals::magnitude() const {
    const Wide reactance = Wide{inductiveReactance} - capacitiveReactance;
    return power(power(reactance, 2) + power(Wide{resistance}, 2), 0.5);
}

std::optional<DividerSolution> solveDivider(const std::array<ComponentSlot, 3>& slots,
                                            float sourceVolts) {
    ImpedanceTotals totals = ImpedanceTotals::over(slots);
    // A chain of nothing but wires adds up to 0 and stops here, before the division by its
    // magnitude.
    if (Wide{totals.resistance} + totals.capacitiveReactance + totals.inductiveReactance == 0) {
        return std::nullopt;
    }
    DividerSolution solution;
    solution.nodeVolts[0] = sourceVolts;
    solution.seriesCurrent = toSingle(divide(sourceVolts, totals.magnitude()));
    // With 10 volts over resistors of 30, 20 and 50 ohms the current is 0.1; removing 30 leaves 70
    // ohms, so the second node is at 7 volts, and the third at 5.
    for (std::size_t node = 1; node < 3; ++node) {
        totals.subtract(slots[node - 1]);
        solution.nodeVolts[node] = toSingle(totals.magnitude() * solution.seriesCurrent);
    }
    return solution;
}

}  // namespace vk
