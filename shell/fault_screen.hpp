#pragma once
// The screen every fault ends on: two lines on the active screen, then a wait.
#include "console/option_context.hpp"
#include "console/text_screen.hpp"

namespace vk {

void showFaultScreen(TextScreen& screen, Waiter& waiter);

}  // namespace vk
