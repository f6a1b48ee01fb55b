// The divider screen is not built yet: it returns to the menu at once.
#include "divider/divider.hpp"

namespace vk {

SchematicSymbols schematicSymbols() { return {}; }
void DividerQuantities::clearForMenu() {}
void runDivider(OptionContext&, DividerQuantities&) {}

}  // namespace vk
