#pragma once
// Outside text (script text, file names, arguments, environment values) made safe to quote in a
// message written to a terminal.
#include <string>
#include <string_view>

namespace vk {

// `text` with every byte that a terminal could take as a control shown as a visible escape
// "\xNN": the C0 controls, DEL, the C1 controls (as raw bytes or encoded in UTF-8) and every
// byte that is not part of well-formed UTF-8. Other characters, non-ASCII ones included, are
// kept as they are.
std::string visibleText(std::string_view text);

}  // namespace vk
