#pragma once
// The main menu's options, in their order: the menu is drawn from this table, a digit or a
// click is resolved against it and the chosen row runs.
#include <span>
#include <string_view>

#include "console/option_context.hpp"

namespace vk {

struct ProgramStore;

struct MenuOption {
    std::string_view label;  // shown after "N. "
    // Runs the option until it returns to the menu; none for the option that quits.
    void (*run)(OptionContext& context, ProgramStore& store);
};

std::span<const MenuOption> menuOptions();

}  // namespace vk
