#include "plot/rlc_circuit.hpp"

namespace vk {
namespace {

// (a^2 + b^2)^0.5, with the powers of the number model.
Wide magnitude(Wide a, Wide b) {
    return power(power(a, 2) + power(b, 2), 0.5);
}

}  // namespace

Wide decibels(Wide ratio) {
    return divide(Wide{20} * naturalLog(ratio), naturalLog(10));
}

RlcCircuit makeRlcCircuit(float inductanceH, float capacitanceF, float resistanceOhm, float pi) {
    RlcCircuit circuit;
    circuit.inductanceH = inductanceH;
    circuit.capacitanceF = capacitanceF;
    circuit.resistanceOhm = resistanceOhm;
    const Wide twoPi = Wide{2} * pi;
    circuit.resonanceHz = toSingle(divide(1, twoPi * power(Wide{inductanceH} * capacitanceF, 0.5)));
    circuit.reactanceAtResonanceOhm = toSingle(twoPi * circuit.resonanceHz * inductanceH);
    circuit.q = toSingle(divide(1, resistanceOhm) * circuit.reactanceAtResonanceOhm);
    circuit.topDb = toSingle(decibels(circuit.q) + 4);
    circuit.spanHz = toSingle(Wide{2} * circuit.resonanceHz - Wide{0.5} * circuit.resonanceHz);
    return circuit;
}

float outputRatio(const RlcCircuit& circuit, float frequencyHz, float pi) {
    const Wide twoPi = Wide{2} * pi;
    const float capacitiveOhm = toSingle(divide(1, twoPi * frequencyHz * circuit.capacitanceF));
    const float inductiveOhm = toSingle(twoPi * frequencyHz * circuit.inductanceH);
    const float reactanceOhm = toSingle(Wide{capacitiveOhm} - inductiveOhm);
    const float impedanceOhm = toSingle(magnitude(reactanceOhm, circuit.resistanceOhm));
    const float branchOhm = toSingle(magnitude(inductiveOhm, circuit.resistanceOhm));
    return toSingle(divide(1, impedanceOhm) * branchOhm);
}

}  // namespace vk
