// The reference pages are not built yet: option 1 returns to the menu at once.
#include "shell/reference_pages.hpp"

namespace vk {

void runReferencePages(OptionContext&) {}

}  // namespace vk
