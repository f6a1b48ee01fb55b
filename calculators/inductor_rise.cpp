/*
 * Solves the current's rise i = Iss * (1 - exp(-t * R / L)) for any of its five quantities. The
 * steps run once in table order on shared storage, so a value found by one feeds the next. Once
 * the fifth quantity is found, the later steps have all their inputs too and recompute the others
 * from the stored 32-bit values, which can shift their last digits.
 */
#include "calculators/inductor_rise.hpp"

#include <array>

#include "calculators/calculators.hpp"
#include "calculators/rise_form.hpp"
#include "calculators/solver_rule.hpp"

namespace vk {

namespace {

using Q = InductorRiseQuantities;

// ln((i - Iss) / (-Iss)): faults when the current is at or above the steady current.
Wide riseLog(const Q& q) {
    // With i = 0.00632 and Iss = 0.01 this is ln(0.368), about -1. Both differences are negative,
    // so the quotient is positive while the current is below Iss.
    return naturalLog(divide(Wide{q.instantCurrent} - q.steadyCurrent, -Wide{q.steadyCurrent}));
}

// No step looks at its own result: each replaces it whenever its inputs are known.
const std::array<SolverRule<Q, 4>, 5> inductorRiseSteps{{
    {{&Q::inductance, &Q::elapsedTime, &Q::steadyCurrent, &Q::instantCurrent},
     nullptr,
     [](Q& q) {
         // An inductance of 1 henry, a log of -1 and 0.001 seconds give 1000 ohms.
         q.seriesResistance = toSingle(divide(-Wide{q.inductance} * riseLog(q), q.elapsedTime));
     }},
    {{&Q::seriesResistance, &Q::inductance, &Q::elapsedTime, &Q::steadyCurrent},
     nullptr,
     [](Q& q) {
         q.instantCurrent = toSingle(
             (1 - exponential(divide(-Wide{q.elapsedTime} * q.seriesResistance, q.inductance))) *
             q.steadyCurrent);
     }},
    {{&Q::seriesResistance, &Q::elapsedTime, &Q::steadyCurrent, &Q::instantCurrent},
     nullptr,
     [](Q& q) {
         q.inductance = toSingle(divide(-Wide{q.seriesResistance} * q.elapsedTime, riseLog(q)));
     }},
    {{&Q::seriesResistance, &Q::inductance, &Q::steadyCurrent, &Q::instantCurrent},
     nullptr,
     [](Q& q) {
         q.elapsedTime = toSingle(divide(-Wide{q.inductance} * riseLog(q), q.seriesResistance));
     }},
    {{&Q::seriesResistance, &Q::elapsedTime, &Q::inductance, &Q::instantCurrent},
     nullptr,
     [](Q& q) {
         // This is -t * R / L, formed through the time constant L / R: with L = 1, R = 1000 and t
         // = 0.001 it is 1 / 0.001 * -1 * 0.001 = -1.
         const Wide x = divide(1, divide(q.inductance, q.seriesResistance)) * -1 * q.elapsedTime;
         q.steadyCurrent = toSingle(divide(-Wide{q.instantCurrent}, exponential(x) - 1));
     }},
}};

const std::array<RiseField, riseFieldCount> fields{{
    {"Inductance         (Millihenrys) =", 1000, false},
    {"Resistance                (Ohms) =", 1, false},
    {"Steady State Current (Milliamps) =", 1000, false},
    {"Time              (Milliseconds) =", 1000, false},
    {"Instanteneous current (Milliamps)=", 1000, false},
}};

}  // namespace

void applyInductorRiseSteps(InductorRiseQuantities& quantities) {
    applyRules(inductorRiseSteps, quantities);
}

void runInductorRise(OptionContext& context, CalculatorQuantities& quantities) {
    InductorRiseQuantities& q = quantities.inductorRise;
    // The pointers follow the order of the fields table; swapping two would put a value under the
    // wrong label and factor.
    RiseForm form(
        context, fields,
        {&q.inductance, &q.seriesResistance, &q.steadyCurrent, &q.elapsedTime, &q.instantCurrent});
    form.run([&q] { applyInductorRiseSteps(q); });
}

}  // namespace vk
