#pragma once
// Option 8: the series RLC response plot.
#include "console/option_context.hpp"

namespace vk {

// The plot's program-wide working quantities.
struct PlotQuantities {
    float pointCounter = 0;  // the sweep's point counter x

    void clearForMenu();
};

void runResponsePlot(OptionContext& context, PlotQuantities& quantities);

}  // namespace vk
