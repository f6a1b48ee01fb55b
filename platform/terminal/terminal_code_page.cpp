/*
 * Builds the lookup table from each code page 437 byte to its Unicode character.
 */
#include "console/cp437.hpp"
#include "platform/terminal/terminal_view.hpp"

namespace vk {

std::array<char32_t, 256> codePage437() {
    std::array<char32_t, 256> table{};
    for (int code = 0; code < 256; ++code) {
        table[code] = cp437ToUnicode(static_cast<std::uint8_t>(code));
    }
    return table;
}

}  // namespace vk
