#pragma once
// The program-wide constants and texts set once at start-up.
#include "console/option_context.hpp"

namespace vk {

ProgramConstants makeProgramConstants();

}  // namespace vk
