#pragma once
// The framed main menu and the option number a wait's results choose.
#include <cstdint>
#include <string_view>

#include "console/option_context.hpp"
#include "console/text_screen.hpp"

namespace vk {

// Selects the 80-column character screen in white on blue and draws the menu; the cursor is
// left at row 15, column 1.
void drawMainMenu(TextScreen& screen, const ProgramConstants& constants);

// 1..9 for a chosen option, 0 for a key or row that chooses nothing.
std::int16_t menuChoice(std::string_view lastKey, std::int16_t pointerRow);

}  // namespace vk
