// Option 4: asks for the frequency, the source voltage and three components below the menu,
// solves the chain and draws it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/number_model.hpp"
#include "divider/component_parser.hpp"
#include "divider/divider.hpp"
#include "divider/divider_schematic.hpp"
#include "divider/divider_solution.hpp"

namespace vk {

namespace {

constexpr std::string_view frequencyPrompt = "Enter frequency in kilohertz (0=DC)      ";
constexpr std::string_view voltagePrompt = "Enter source voltage (Default=1)         ";
constexpr std::string_view componentLabel = "Component";
constexpr std::string_view componentExamples = " (examples R27, L50m, C.01u) ";

// Stands in for a frequency of 0 or less: inductors vanish, capacitors block.
constexpr float directCurrentHz = 1E-20f;

// Each text is parsed as soon as it is typed, so the frequency must already be final and the
// impedance parts zeroed when this starts.
void enterComponents(OptionContext& context, DividerQuantities& quantities) {
    TextScreen& screen = context.console.screen();
    for (std::size_t index = 0; index < quantities.slots.size(); ++index) {
        ComponentSlot& slot = quantities.slots[index];
        screen.printText(context.constants.promptMargin, ItemEnd::stay);
        screen.printText(componentLabel, ItemEnd::stay);
        screen.printNumber(Number{static_cast<std::int16_t>(index + 1)}, ItemEnd::stay);
        screen.printText(componentExamples, ItemEnd::stay);
        slot.componentText = context.console.enterText("");
        // An empty entry leaves the parts at 0: a plain wire that adds nothing to the totals.
        if (slot.componentText.empty()) {
            slot.symbolString = schematicSymbols().wire;
        } else {
            parseComponent(slot, quantities.frequencyHz, context.console.lists(),
                           context.constants);
        }
    }
}

}  // namespace

void DividerQuantities::clearForMenu() {
    // Every run sets each of these before it reads it; clearing drops the last run's texts.
    *this = DividerQuantities{};
}

void runDivider(OptionContext& context, DividerQuantities& quantities) {
    Console& console = context.console;
    TextScreen& screen = console.screen();
    const ProgramConstants& constants = context.constants;

    screen.printText(constants.promptMargin, ItemEnd::stay);
    const float kilohertz = console.enterNumber(frequencyPrompt);
    quantities.frequencyHz = toSingle(Wide{kilohertz} * 1000);
    // A capacitor's reactance divides by the frequency, so 0 would fault. With 1E-20 a value of
    // 1E-8 farads gives about 1.6E27 ohms, which still fits a 32-bit real, while inductors come
    // out near 0.
    if (quantities.frequencyHz <= 0) quantities.frequencyHz = directCurrentHz;

    // The parser writes one part per slot and an empty entry writes none, so values from an
    // earlier run would otherwise be added into the new totals.
    for (ComponentSlot& slot : quantities.slots) {
        slot.inductiveReactance = 0;
        slot.capacitiveReactance = 0;
        slot.resistance = 0;
    }
    quantities.nodeVolts = {};

    screen.printText(constants.promptMargin, ItemEnd::stay);
    quantities.nodeVolts[0] = console.enterNumber(voltagePrompt);
    // Zero or a negative entry selects the default of 1 volt that the prompt promises.
    if (quantities.nodeVolts[0] <= 0) quantities.nodeVolts[0] = 1;

    enterComponents(context, quantities);

    const std::optional<DividerSolution> solution =
        solveDivider(quantities.slots, quantities.nodeVolts[0]);
    // With no impedance to drive, the run ends without selecting the graphics screen or waiting
    // for a key.
    if (!solution) return;
    quantities.nodeVolts = solution->nodeVolts;
    quantities.seriesCurrent = solution->seriesCurrent;

    drawDividerSchematic(screen, quantities);
    // Holds the drawing on the screen until the user responds; control then goes back to the
    // caller.
    context.waiter.waitKeyOrClick();
}

}  // namespace vk
