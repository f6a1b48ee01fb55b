/*
 * Builds the run-long state and resets its working quantities; wait is bound to this same object's
 * console and pointer.
 */
#include "shell/program_store.hpp"

#include "console/builtin_lists.hpp"

namespace vk {

ProgramStore::ProgramStore(Devices& devices)
    : console(devices, ValueLists(builtinListLines())), pointer(devices), wait(console, pointer) {}

void ProgramStore::clearWorkingQuantities() {
    calculators.clearForMenu();
    divider.clearForMenu();
    plot.clearForMenu();
}

}  // namespace vk
