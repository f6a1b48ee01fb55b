/*
 * Solves the charging curve ei = E * (1 - exp(-t / (R * C))) for whichever of its five quantities
 * is missing. The rule table holds one rearranged formula for each quantity, and the form calls
 * the steps through a callback. Form and steps work on the same stored quantities, so a solved
 * value is at once an input for the steps after it.
 */
#include "calculators/capacitor_rise.hpp"

#include <array>

#include "calculators/calculators.hpp"
#include "calculators/rise_form.hpp"
#include "calculators/solver_rule.hpp"

namespace vk {

namespace {

using Q = CapacitorRiseQuantities;

// ln((E - ei) / E): faults when the capacitor voltage is at or above the supply.
Wide chargeLog(const Q& q) {
    // The supply is widened before the subtraction, so the difference is not cut to 32 bits. With
    // E = 10 and ei = 6.32 this is ln(0.368), about -1.
    return naturalLog(divide(Wide{q.supplyVolts} - q.instantVolts, q.supplyVolts));
}

const std::array<SolverRule<Q, 4>, 5> capacitorRiseSteps{{
    {{&Q::seriesResistance, &Q::capacitance, &Q::elapsedTime, &Q::supplyVolts},
     nullptr,
     [](Q& q) {
         // With R = 1000, C = 0.000001 and t = 0.001 the exponent is -1, so E = 10 gives 10 -
         // 0.368 * 10 = 6.32 volts.
         q.instantVolts = toSingle(
             Wide{q.supplyVolts} -
             exponential(divide(-Wide{q.elapsedTime}, Wide{q.seriesResistance} * q.capacitance)) *
                 q.supplyVolts);
     }},
    {{&Q::seriesResistance, &Q::capacitance, &Q::supplyVolts, &Q::instantVolts},
     &Q::elapsedTime,
     [](Q& q) { q.elapsedTime = toSingle(-chargeLog(q) * q.seriesResistance * q.capacitance); }},
    {{&Q::supplyVolts, &Q::capacitance, &Q::elapsedTime, &Q::instantVolts},
     &Q::seriesResistance,
     [](Q& q) {
         // The log is negative below the supply voltage, so the minus sign on the time makes the
         // resistance positive.
         q.seriesResistance = toSingle(divide(-Wide{q.elapsedTime}, chargeLog(q) * q.capacitance));
     }},
    {{&Q::supplyVolts, &Q::seriesResistance, &Q::elapsedTime, &Q::instantVolts},
     &Q::capacitance,
     [](Q& q) {
         q.capacitance = toSingle(divide(-Wide{q.elapsedTime}, chargeLog(q) * q.seriesResistance));
     }},
    {{&Q::seriesResistance, &Q::capacitance, &Q::elapsedTime, &Q::instantVolts},
     &Q::supplyVolts,
     [](Q& q) {
         const Wide decay =
             exponential(-divide(q.elapsedTime, Wide{q.seriesResistance} * q.capacitance));
         // Both the numerator and decay - 1 are negative: -6.32 / (0.368 - 1) gives 10 volts. A
         // decay of exactly 1 would leave a zero divisor.
         q.supplyVolts = toSingle(divide(-Wide{q.instantVolts}, decay - 1));
     }},
}};

// Capacitance is typed and shown in microfarads through a 64-bit factor.
const std::array<RiseField, riseFieldCount> fields{{
    {"Capacity           (Microfarads) =", 1000000, true},
    {"Resistance                (Ohms) =", 1, false},
    {"Supply Voltage           (Volts) =", 1, false},
    {"Time              (Milliseconds) =", 1000, false},
    {"Instantaneous voltage    (Volts) =", 1, false},
}};

}  // namespace

void applyCapacitorRiseSteps(CapacitorRiseQuantities& quantities) {
    applyRules(capacitorRiseSteps, quantities);
}

void runCapacitorRise(OptionContext& context, CalculatorQuantities& quantities) {
    CapacitorRiseQuantities& q = quantities.capacitorRise;
    // The pointers must stand in the order of the fields table, since labels and scale factors are
    // matched to them by position.
    RiseForm form(
        context, fields,
        {&q.capacitance, &q.seriesResistance, &q.supplyVolts, &q.elapsedTime, &q.instantVolts});
    form.run([&q] { applyCapacitorRiseSteps(q); });
}

}  // namespace vk
