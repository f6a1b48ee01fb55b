#pragma once
// Option 7: the rise of the current in an inductor; any four quantities give the fifth.
namespace vk {

// Held in henrys, ohms, amperes and seconds; cleared by the menu before every choice.
struct InductorRiseQuantities {
    float inductance = 0;
    float seriesResistance = 0;
    float steadyCurrent = 0;
    float elapsedTime = 0;
    float instantCurrent = 0;
};

// The five steps once, in order; each runs whenever its inputs are known and replaces its result.
void applyInductorRiseSteps(InductorRiseQuantities& quantities);

}  // namespace vk
