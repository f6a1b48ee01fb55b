#pragma once
// Option 4: component entry, the divider solver and its schematic.
#include <array>
#include <string>

#include "console/option_context.hpp"
#include "divider/component_slot.hpp"

namespace vk {

struct SchematicSymbols {
    std::string resistor;
    std::string capacitor;
    std::string inductor;
    std::string wire;
};

// The four drawing strings, joined once.
const SchematicSymbols& schematicSymbols();

// The divider's program-wide working quantities.
struct DividerQuantities {
    float frequencyHz = 0;
    std::array<ComponentSlot, 3> slots{};  // numbered 1 to 3 from the top
    std::array<float, 3> nodeVolts{};
    float seriesCurrent = 0;

    void clearForMenu();
};

void runDivider(OptionContext& context, DividerQuantities& quantities);

}  // namespace vk
