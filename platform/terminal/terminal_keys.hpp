#pragma once
// Terminal key input as the console's keys: one character, or character 0 and a scan code.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_pointer.hpp"

namespace vk {

struct DecodedInput {
    // answer: the terminal's answer to a query, never a key.
    enum class Kind { nothing, key, userBreak, mouse, answer };
    Kind kind = Kind::nothing;
    std::string key;    // for Kind::key; the answer's bytes for Kind::answer
    MouseReport mouse;  // for Kind::mouse
    bool operator==(const DecodedInput&) const = default;
};

// A key with modifiers whose ncurses code is known only at run time: its terminfo name, the
// scan code it stands for, and the xterm sequence read when terminfo lacks it.
struct ModifiedKey {
    const char* capability;
    std::uint8_t scanCode;
    const char* xtermSequence;
};

std::span<const ModifiedKey> modifiedKeys();

class KeyDecoder {
  public:
    // codePage: the Unicode character of each code page code, so that typed characters beyond
    // ASCII become their codes. dynamicCodes: ncurses key codes found at run time, each with
    // its scan code.
    KeyDecoder(const std::array<char32_t, 256>& codePage,
               std::vector<std::pair<int, std::uint8_t>> dynamicCodes);

    // An ncurses key code (get_wch returned KEY_CODE_YES).
    DecodedInput decodeKeyCode(int keyCode) const;
    // A character (get_wch returned OK).
    DecodedInput decodeCharacter(char32_t character) const;
    // Escape arrived directly followed by character: Alt with a letter or digit, if it is one.
    std::optional<std::string> decodeAlt(char32_t character) const;

  private:
    std::vector<std::pair<char32_t, std::uint8_t>> highCharacters_;  // sorted by character
    std::vector<std::pair<int, std::uint8_t>> dynamicCodes_;
};

// The text pollKey returns for an extended key.
std::string extendedKey(std::uint8_t scanCode);

}  // namespace vk
