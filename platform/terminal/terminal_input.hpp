#pragma once
// Reading the terminal's input through ncurses (the current screen, in nodelay mode).
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_keys.hpp"

namespace vk {

// Every input waiting now, decoded; Escape directly followed by a letter or digit is Alt with it.
std::vector<DecodedInput> readWaitingInput(const KeyDecoder& decoder);

// The ncurses codes of the modified keys with their scan codes. Sequences that terminfo lacks
// are taught to ncurses: the modified keys in their xterm form, the plain keys in the forms
// common terminals send.
std::vector<std::pair<int, std::uint8_t>> findModifiedKeyCodes();

}  // namespace vk
