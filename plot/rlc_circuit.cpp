#include "plot/rlc_circuit.hpp"

namespace vk {
namespace {

// The constants of the sweep's formulas, made once rather than at every point.
const Wide one{1};
const Wide two{2};

// (a^2 + b^2)^0.5 as a 32-bit real, with the powers of the number model.
float magnitude(Wide a, Wide b) {
    return singleRoot(power(a, two) + power(b, two));
}

}  // namespace

Wide decibels(Wide ratio) {
    // The same value at every call: taken once, not again at every point of the sweep.
    static const Wide naturalLogOf10 = naturalLog(10);
    return divide(Wide{20} * naturalLog(ratio), naturalLogOf10);
}

RlcCircuit makeRlcCircuit(float inductanceH, float capacitanceF, float resistanceOhm, float pi) {
    RlcCircuit circuit;
    circuit.inductanceH = inductanceH;
    circuit.capacitanceF = capacitanceF;
    circuit.resistanceOhm = resistanceOhm;
    const Wide twoPi = Wide{2} * pi;
    circuit.twoPi = twoPi;
    circuit.resonanceHz = toSingle(divide(1, twoPi * power(Wide{inductanceH} * capacitanceF, 0.5)));
    circuit.reactanceAtResonanceOhm = toSingle(twoPi * circuit.resonanceHz * inductanceH);
    circuit.q = toSingle(divide(1, resistanceOhm) * circuit.reactanceAtResonanceOhm);
    circuit.topDb = toSingle(decibels(circuit.q) + 4);
    circuit.spanHz = toSingle(Wide{2} * circuit.resonanceHz - Wide{0.5} * circuit.resonanceHz);
    return circuit;
}

float outputRatio(const RlcCircuit& circuit, float frequencyHz) {
    const Wide twoPi = circuit.twoPi;
    const float capacitiveOhm = toSingle(divide(one, twoPi * frequencyHz * circuit.capacitanceF));
    const float inductiveOhm = toSingle(twoPi * frequencyHz * circuit.inductanceH);
    const float reactanceOhm = toSingle(Wide{capacitiveOhm} - inductiveOhm);
    const float impedanceOhm = magnitude(reactanceOhm, circuit.resistanceOhm);
    const float branchOhm = magnitude(inductiveOhm, circuit.resistanceOhm);
    return toSingle(divide(one, impedanceOhm) * branchOhm);
}

}  // namespace vk
