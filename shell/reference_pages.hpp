#pragma once
// Option 1: the two reference pages.
#include "console/option_context.hpp"

namespace vk {

void runReferencePages(OptionContext& context);

}  // namespace vk
