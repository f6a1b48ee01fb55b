#pragma once
// The series current and node voltages of a chain of three slots.
#include <array>
#include <optional>

#include "console/number_model.hpp"
#include "divider/component_slot.hpp"

namespace vk {

// Running totals of the impedance parts over a set of slots, each held as a 32-bit real.
struct ImpedanceTotals {
    float resistance = 0;
    float capacitiveReactance = 0;
    float inductiveReactance = 0;

    // The running totals over slots 1 to 3, stored after each slot is added.
    static ImpedanceTotals over(const std::array<ComponentSlot, 3>& slots);
    // Takes one slot's parts out of the totals.
    void subtract(const ComponentSlot& slot);
    // sqrt((inductive - capacitive)^2 + resistance^2), through power.
    Wide magnitude() const;
};

struct DividerSolution {
    std::array<float, 3> nodeVolts{};  // node k is the top terminal of slot k
    float seriesCurrent = 0;           // amperes
};

// Empty when the totals add up to exactly 0; faults Division by zero when only the magnitude
// is 0, and Overflow for results beyond the 32-bit range.
std::optional<DividerSolution> solveDivider(const std::array<ComponentSlot, 3>& slots,
                                            float sourceVolts);

}  // namespace vk
