/*
 * Turns a component text into the single impedance part its first letter calls for, leaving the
 * other two parts as they were, so the caller must zero them beforehand.
 */
#include "divider/component_parser.hpp"

#include "console/number_model.hpp"
#include "console/number_reader.hpp"
#include "console/text_ops.hpp"
#include "divider/divider.hpp"
#include "divider/unit_suffix_table.hpp"

namespace vk {

void parseComponent(ComponentSlot& slot, float frequencyHz, ValueLists& lists,
                    const ProgramConstants& constants) {
    const float multiplier = UnitSuffixTable::read(lists).multiplierFor(slot.componentText);

    const std::string kind = upperText(leftText(slot.componentText, 1));
    const bool inductor = kind == "L";
    const bool capacitor = kind == "C";
    // A text without a kind letter counts as a resistor: "27" becomes "R27", so dropping one
    // character below leaves the number for every kind. The slot keeps the longer text.
    if (!inductor && !capacitor && kind != "R") slot.componentText = "R" + slot.componentText;

    const std::string numericPart =
        rightText(slot.componentText, static_cast<long>(slot.componentText.size()) - 1);
    const float value = toSingle(Wide{textToNumber(numericPart)} * Wide{multiplier});

    // 2 x pi x f x value, multiplied from the left in the wide format.
    const Wide angularProduct = Wide{2} * Wide{constants.piConstant} * Wide{frequencyHz} * value;
    if (inductor) {
        slot.inductiveReactance = toSingle(angularProduct);
        slot.symbolString = schematicSymbols().inductor;
    } else if (capacitor) {
        // A value of 0, as in "C0", makes the product 0, and the division faults.
        slot.capacitiveReactance = toSingle(divide(1, angularProduct));
        slot.symbolString = schematicSymbols().capacitor;
    } else {
        slot.resistance = value;
        slot.symbolString = schematicSymbols().resistor;
    }
}

}  // namespace vk
