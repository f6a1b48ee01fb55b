#pragma once
// The whole program on a given platform: start-up, the menu loop, quit and the user break.
#include <functional>
#include <optional>

#include "console/devices.hpp"

namespace vk {

class TextScreen;

// Runs until the quit option or a user break; returns the exit status (0).
int runProgram(Devices& devices);

// Sees the screen as the program leaves it, with the exit status; with none when an exception
// that is neither a fault nor a user break ends the run (it is passed on afterwards).
using ProgramLeaving = std::function<void(const TextScreen& screen, std::optional<int> status)>;
int runProgram(Devices& devices, const ProgramLeaving& leaving);

}  // namespace vk
