#pragma once
// Option 5: inductance, capacitance, resonant frequency, reactance, resistance and Q.
namespace vk {

// Held in henrys, farads, hertz and ohms; cleared by the menu before every choice.
struct ReactanceQuantities {
    float inductance = 0;
    float capacitance = 0;
    float frequency = 0;
    float reactance = 0;
    float resistance = 0;
    float qFactor = 0;
};

// Two passes of the nine rules, with pi as the program holds it.
void applyReactanceRules(ReactanceQuantities& quantities, float pi);

}  // namespace vk
