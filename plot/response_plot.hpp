#pragma once
// Option 8: the series RLC response plot.
#include "console/option_context.hpp"

namespace vk {

// The plot's program-wide working quantities.
struct PlotQuantities {
    void clearForMenu();
};

void runResponsePlot(OptionContext& context, PlotQuantities& quantities);

}  // namespace vk
