#pragma once
// One line of a solver's rule table: when all its inputs are known (greater than 0), and its
// result is still exactly 0 where it names one, it assigns its outputs.
#include <array>
#include <cstddef>

namespace vk {

template <class Quantities, std::size_t inputCount, class... Constants>
struct SolverRule {
    std::array<float Quantities::*, inputCount> inputs;
    float Quantities::*unsetResult;  // nullptr: the rule runs whatever its result holds
    void (*assign)(Quantities&, Constants...);
};

template <class Quantities, std::size_t inputCount, class... Constants>
bool ruleFires(const SolverRule<Quantities, inputCount, Constants...>& rule,
               const Quantities& quantities) {
    for (auto input : rule.inputs) {
        if (!(quantities.*input > 0)) return false;
    }
    return rule.unsetResult == nullptr || quantities.*rule.unsetResult == 0;
}

// One pass: the rules in table order, each seeing what the earlier ones stored.
template <class Quantities, std::size_t inputCount, class... Constants, std::size_t ruleCount>
void applyRules(
    const std::array<SolverRule<Quantities, inputCount, Constants...>, ruleCount>& rules,
    Quantities& quantities, Constants... constants) {
    for (const auto& rule : rules) {
        if (ruleFires(rule, quantities)) rule.assign(quantities, constants...);
    }
}

}  // namespace vk
