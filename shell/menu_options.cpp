/*
 * Binds each menu label to the code that runs it, passing on just the parts of ProgramStore that
 * option works on. Position is the option's number: element 0 is option 1, so reordering the rows
 * renumbers the menu.
 */
#include "shell/menu_options.hpp"

#include <array>

#include "shell/program_store.hpp"
#include "shell/reference_pages.hpp"

namespace vk {

namespace {

// The size must match the rows: a spare element would have an empty label and a null run, which
// menuLoop takes for quit.
const std::array<MenuOption, 9> options = {{
    {"Electrical laws and formulas.",
     [](OptionContext& context, ProgramStore&) { runReferencePages(context); }},
    {"Voltage, current, resistance and power calculations.",
     [](OptionContext& context, ProgramStore& store) {
         runOhmsLawSolver(context, store.calculators);
     }},
    {"Resistors in series and parallel and standard values.",
     [](OptionContext& context, ProgramStore& store) {
         runResistorNetwork(context, store.calculators, store.series);
     }},
    {"Voltage dividers (2 or 3 element).",
     [](OptionContext& context, ProgramStore& store) { runDivider(context, store.divider); }},
    {"Reactance, resonance, and inductor Q factor.",
     [](OptionContext& context, ProgramStore& store) {
         runReactanceSolver(context, store.calculators);
     }},
    {"Instantaneous capacitor voltage (rise).",
     [](OptionContext& context, ProgramStore& store) {
         runCapacitorRise(context, store.calculators);
     }},
    {"Instantaneous inductor current (rise).",
     [](OptionContext& context, ProgramStore& store) {
         runInductorRise(context, store.calculators);
     }},
    {"Plot inductive response of series RLC circuit.",
     [](OptionContext& context, ProgramStore& store) { runResponsePlot(context, store.plot); }},
    {"Quit.", nullptr},
}};

}  // namespace

// The span views the static table, so references into it stay valid for the whole run.
std::span<const MenuOption> menuOptions() {
    return options;
}

}  // namespace vk
