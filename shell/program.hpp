#pragma once
// The whole program on a given platform: start-up, the menu loop, quit and the user break.
#include "console/devices.hpp"

namespace vk {

// Runs until option 9 or a user break; returns the exit status (0).
int runProgram(Devices& devices);

}  // namespace vk
