#pragma once
// The framed main menu, drawn from the option table, and the option a wait's results choose.
#include <cstdint>
#include <string_view>

#include "console/option_context.hpp"
#include "console/text_screen.hpp"

namespace vk {

// Selects the 80-column character screen in white on blue and draws the menu; the cursor is
// left at row 15, column 1.
void drawMainMenu(TextScreen& screen, const ProgramConstants& constants);

// The number of the chosen option (from 1, in the order of menuOptions()), 0 for a key or row
// that chooses nothing.
std::int16_t menuChoice(std::string_view lastKey, std::int16_t pointerRow);

}  // namespace vk
