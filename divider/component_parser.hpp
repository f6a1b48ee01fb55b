#pragma once
// Turns a component text such as "R27", "L50m" or "C.01u" into its impedance and symbol.
#include "console/option_context.hpp"
#include "console/value_lists.hpp"
#include "divider/component_slot.hpp"

namespace vk {

// Fills the slot's impedance part and symbol from its text at frequencyHz (> 0); puts "R" in
// front of a text whose first letter is no kind letter. Arithmetic faults propagate.
void parseComponent(ComponentSlot& slot, float frequencyHz, ValueLists& lists,
                    const ProgramConstants& constants);

}  // namespace vk
