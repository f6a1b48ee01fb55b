#pragma once
// Option 6: the charging of a capacitor through a resistor; any four quantities give the fifth.
namespace vk {

// Held in farads, ohms, volts and seconds; cleared by the menu before every choice.
struct CapacitorRiseQuantities {
    float capacitance = 0;
    float seriesResistance = 0;
    float supplyVolts = 0;
    float elapsedTime = 0;
    float instantVolts = 0;
};

// The five steps once, in order; the last four solve only for a quantity still exactly 0.
void applyCapacitorRiseSteps(CapacitorRiseQuantities& quantities);

}  // namespace vk
