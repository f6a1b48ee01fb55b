#pragma once
// Option 4: component entry, the divider solver and its schematic.
#include <string>

#include "console/option_context.hpp"

namespace vk {

struct SchematicSymbols {
    std::string resistor;
    std::string capacitor;
    std::string inductor;
    std::string wire;
};

// The four drawing strings set once at start-up.
SchematicSymbols schematicSymbols();

// The divider's program-wide working quantities.
struct DividerQuantities {
    void clearForMenu();
};

void runDivider(OptionContext& context, DividerQuantities& quantities);

}  // namespace vk
