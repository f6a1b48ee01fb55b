#pragma once
// The divider drawn as a vertical chain on the graphics screen, with its labels.
#include "console/option_context.hpp"
#include "divider/divider.hpp"

namespace vk {

// Selects the graphics screen and draws the chain, the node labels, the common terminal and the
// frequency and current line.
void drawDividerSchematic(TextScreen& screen, const DividerQuantities& quantities);

}  // namespace vk
