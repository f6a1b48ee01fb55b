#pragma once
// Everything the program keeps for the whole run, in one object.
#include "calculators/calculators.hpp"
#include "console/console.hpp"
#include "console/option_context.hpp"
#include "divider/divider.hpp"
#include "plot/response_plot.hpp"
#include "shell/key_wait.hpp"
#include "shell/pointer_device.hpp"

namespace vk {

struct ProgramStore {
    explicit ProgramStore(Devices& devices);
    ProgramStore(const ProgramStore&) = delete;
    ProgramStore& operator=(const ProgramStore&) = delete;

    // The working quantities the menu zeroes every time it is drawn.
    void clearWorkingQuantities();
    OptionContext optionContext() { return {console, wait, constants, positions}; }

    Console console;
    PointerDevice pointer;
    KeyWait wait;  // lastKey and pointerRow
    ProgramConstants constants;
    EntryPositions positions;
    StandardSeries series;
    CalculatorQuantities calculators;
    DividerQuantities divider;
    PlotQuantities plot;
};

}  // namespace vk
