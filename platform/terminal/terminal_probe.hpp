#pragma once
// Asking the terminal what it can show.
#include <string_view>

namespace vk {

// True when a primary device attributes answer (CSI ? ... c) lists 4, sixel graphics.
bool answerReportsSixel(std::string_view answer);

// Sends the primary device attributes query on the terminal descriptor and waits at most
// timeoutMs for the answer. The descriptor must be in raw mode.
bool terminalShowsSixel(int fd, int timeoutMs);

}  // namespace vk
