#include "divider/divider_solution.hpp"

namespace vk {

ImpedanceTotals ImpedanceTotals::over(const std::array<ComponentSlot, 3>& slots) {
    Wide resistance = 0, capacitive = 0, inductive = 0;
    for (const ComponentSlot& slot : slots) {
        resistance += slot.resistance;
        capacitive += slot.capacitiveReactance;
        inductive += slot.inductiveReactance;
    }
    return {toSingle(resistance), toSingle(capacitive), toSingle(inductive)};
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
    return power(power(reactance, 2) + power(Wide{resistance}, 2), 0.5L);
}

std::optional<DividerSolution> solveDivider(const std::array<ComponentSlot, 3>& slots,
                                            float sourceVolts) {
    ImpedanceTotals totals = ImpedanceTotals::over(slots);
    if (Wide{totals.resistance} + totals.capacitiveReactance + totals.inductiveReactance == 0) {
        return std::nullopt;
    }
    DividerSolution solution;
    solution.nodeVolts[0] = sourceVolts;
    solution.seriesCurrent = toSingle(divide(sourceVolts, totals.magnitude()));
    for (std::size_t node = 1; node < 3; ++node) {
        totals.subtract(slots[node - 1]);
        solution.nodeVolts[node] = toSingle(totals.magnitude() * solution.seriesCurrent);
    }
    return solution;
}

}  // namespace vk
