// The response plot is not built yet: it returns to the menu at once.
#include "plot/response_plot.hpp"

namespace vk {

void PlotQuantities::clearForMenu() {}
void runResponsePlot(OptionContext&, PlotQuantities&) {}

}  // namespace vk
