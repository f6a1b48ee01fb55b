#pragma once
// Option 2: voltage, current, resistance and power from any two of them.
namespace vk {

// Cleared by the menu before every choice.
struct OhmsLawQuantities {
    float volts = 0;
    float amps = 0;
    float ohms = 0;
    float watts = 0;
};

// Two passes of the six rules; a quantity is known when it is greater than 0.
void applyOhmsLawRules(OhmsLawQuantities& quantities);

}  // namespace vk
