#pragma once
// The series RLC test circuit: its values at resonance and its output level at a frequency.
#include "console/number_model.hpp"

namespace vk {

struct RlcCircuit {
    float inductanceH = 0;
    float capacitanceF = 0;
    float resistanceOhm = 0;
    float resonanceHz = 0;              // f0
    float reactanceAtResonanceOhm = 0;  // XL0
    float q = 0;                        // XL0 / R
    float topDb = 0;                    // the level at the top edge of the plot
    float spanHz = 0;                   // 2 f0 - f0 / 2
    Wide twoPi = 0;                     // 2 pi in the wide format, as every formula takes it
};

// The circuit values in their order: f0, XL0, Q, top, span. Faults on a negative product L*C,
// a Q of 0 or below, and results beyond the 32-bit range.
RlcCircuit makeRlcCircuit(float inductanceH, float capacitanceF, float resistanceOhm, float pi);

// 20 log10(ratio), in the wide format; faults for a ratio of 0 or below.
Wide decibels(Wide ratio);

// The output over the input voltage at one frequency (the inductor branch over the whole circuit).
float outputRatio(const RlcCircuit& circuit, float frequencyHz);

}  // namespace vk
