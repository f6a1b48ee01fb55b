/*
 * Maps ncurses key codes and characters to the console's key text, which is one byte for a
 * character or a zero byte and a scan code for an extended key. KeyDecoder inverts the upper half
 * of the code page once, at construction, and its lookups change nothing afterwards. Key codes go
 * through the run-time codes, then the fixed table, then the function-key groups, and the first
 * match wins. Input without a counterpart gives kind nothing, or nullopt from decodeAlt, so a
 * caller can tell it from a key.
 */
#include "platform/terminal/terminal_keys.hpp"

#define NCURSES_NOMACROS
#include <curses.h>

#include <algorithm>

#include "console/scan_codes.hpp"

namespace vk {

namespace {

struct KeyScan {
    int keyCode;
    std::uint8_t scanCode;
};

// ncurses' fixed key codes. xterm numbers Shift+F1 as F13, Ctrl+F1 as F25 and Alt+F1 as F49.
const std::array fixedKeys = {
    KeyScan{KEY_UP, 72},        KeyScan{KEY_DOWN, 80},  KeyScan{KEY_LEFT, 75},
    KeyScan{KEY_RIGHT, 77},     KeyScan{KEY_HOME, 71},  KeyScan{KEY_END, 79},
    KeyScan{KEY_IC, 82},        KeyScan{KEY_DC, 83},    KeyScan{KEY_PPAGE, 73},
    KeyScan{KEY_NPAGE, 81},     KeyScan{KEY_BTAB, 15},  KeyScan{KEY_B2, 76},
    KeyScan{KEY_A1, 71},        KeyScan{KEY_A3, 73},    KeyScan{KEY_C1, 79},
    KeyScan{KEY_C3, 81},        KeyScan{KEY_SLEFT, 75}, KeyScan{KEY_SRIGHT, 77},
    KeyScan{KEY_SR, 72},        KeyScan{KEY_SF, 80},    KeyScan{KEY_SHOME, 71},
    KeyScan{KEY_SEND, 79},      KeyScan{KEY_SIC, 82},   KeyScan{KEY_SDC, 83},
    KeyScan{KEY_SPREVIOUS, 73}, KeyScan{KEY_SNEXT, 81}, KeyScan{KEY_FIND, 71},
    KeyScan{KEY_SELECT, 79},
};

// F11 and F12 need fields of their own because their scan codes don't continue the run: plain F10
// is 59 + 9 = 68, but F11 is 133.
struct FunctionKeys {
    int firstF;            // the ncurses F number of F1 in this group
    std::uint8_t f1ToF10;  // scan code of F1; F2..F10 follow
    std::uint8_t f11, f12;
};

const std::array functionGroups = {
    FunctionKeys{1, 59, 133, 134},    // plain
    FunctionKeys{13, 84, 135, 136},   // Shift
    FunctionKeys{25, 94, 137, 138},   // Ctrl
    FunctionKeys{49, 104, 139, 140},  // Alt
};

// The Shift entries at the end carry the plain key's scan code, so Shift+Left reads as Left (75),
// while the Ctrl and Alt entries have codes of their own.
const std::array modifiedKeyTable = {
    ModifiedKey{"kLFT5", 115, "\033[1;5D"}, ModifiedKey{"kRIT5", 116, "\033[1;5C"},
    ModifiedKey{"kEND5", 117, "\033[1;5F"}, ModifiedKey{"kHOM5", 119, "\033[1;5H"},
    ModifiedKey{"kNXT5", 118, "\033[6;5~"}, ModifiedKey{"kPRV5", 132, "\033[5;5~"},
    ModifiedKey{"kUP5", 141, "\033[1;5A"},  ModifiedKey{"kDN5", 145, "\033[1;5B"},
    ModifiedKey{"kIC5", 146, "\033[2;5~"},  ModifiedKey{"kDC5", 147, "\033[3;5~"},
    ModifiedKey{"kLFT3", 155, "\033[1;3D"}, ModifiedKey{"kRIT3", 157, "\033[1;3C"},
    ModifiedKey{"kUP3", 152, "\033[1;3A"},  ModifiedKey{"kDN3", 160, "\033[1;3B"},
    ModifiedKey{"kHOM3", 151, "\033[1;3H"}, ModifiedKey{"kEND3", 159, "\033[1;3F"},
    ModifiedKey{"kPRV3", 153, "\033[5;3~"}, ModifiedKey{"kNXT3", 161, "\033[6;3~"},
    ModifiedKey{"kIC3", 162, "\033[2;3~"},  ModifiedKey{"kDC3", 163, "\033[3;3~"},
    ModifiedKey{"kLFT2", 75, "\033[1;2D"},  ModifiedKey{"kRIT2", 77, "\033[1;2C"},
    ModifiedKey{"kUP", 72, "\033[1;2A"},    ModifiedKey{"kDN", 80, "\033[1;2B"},
};

using scanCodes::altLetters;
using scanCodes::altOne;

DecodedInput key(std::string text) {
    return {DecodedInput::Kind::key, std::move(text), {}};
}

}  // namespace

std::span<const ModifiedKey> modifiedKeys() {
    return modifiedKeyTable;
}

std::string extendedKey(std::uint8_t scanCode) {
    // The braces build a string of two bytes. The zero counts towards its size, so this text must
    // be handled by length and not as a C string.
    return std::string{'\0', static_cast<char>(scanCode)};
}

KeyDecoder::KeyDecoder(const std::array<char32_t, 256>& codePage,
                       std::vector<std::pair<int, std::uint8_t>> dynamicCodes)
    : dynamicCodes_(std::move(dynamicCodes)) {
    // Codes below 128 are left out because decodeCharacter passes those characters through
    // unchanged.
    for (int code = 128; code < 256; ++code) {
        highCharacters_.emplace_back(codePage[code], static_cast<std::uint8_t>(code));
    }
    std::sort(highCharacters_.begin(), highCharacters_.end());
}

DecodedInput KeyDecoder::decodeKeyCode(int keyCode) const {
    if (keyCode == KEY_BACKSPACE) return key("\b");
    if (keyCode == KEY_ENTER) return key("\r");
    // Searched first, so a run-time code overrides a fixed entry with the same number.
    for (const auto& [code, scan] : dynamicCodes_) {
        if (code == keyCode) return key(extendedKey(scan));
    }
    for (const KeyScan& k : fixedKeys) {
        if (k.keyCode == keyCode) return key(extendedKey(k.scanCode));
    }
    for (const FunctionKeys& group : functionGroups) {
        // Shift+F3 arrives as F15: 15 - 13 gives n = 2, and 84 + 2 gives scan code 86. F37 to F48
        // fall in no group and end as nothing.
        const int n = keyCode - KEY_F(group.firstF);  // 0 for F1
        if (n < 0 || n > 11) continue;
        if (n < 10) return key(extendedKey(static_cast<std::uint8_t>(group.f1ToF10 + n)));
        return key(extendedKey(n == 10 ? group.f11 : group.f12));
    }
    return {};
}

DecodedInput KeyDecoder::decodeCharacter(char32_t character) const {
    if (character == 3) return {DecodedInput::Kind::userBreak, {}, {}};
    if (character == 0) return {};  // Ctrl+Space: no key of the console
    if (character == 127) return key("\b");
    if (character < 128) return key(std::string(1, static_cast<char>(character)));
    // The code 0 sorts before every stored code, which start at 128, so the search lands on the
    // first pair for this character. If several codes share a character, the lowest one is used.
    const auto found = std::lower_bound(highCharacters_.begin(), highCharacters_.end(),
                                        std::pair<char32_t, std::uint8_t>{character, 0});
    if (found == highCharacters_.end() || found->first != character) return {};
    return key(std::string(1, static_cast<char>(found->second)));
}

std::optional<std::string> KeyDecoder::decodeAlt(char32_t character) const {
    if (character >= U'a' && character <= U'z') return extendedKey(altLetters[character - U'a']);
    if (character >= U'A' && character <= U'Z') return extendedKey(altLetters[character - U'A']);
    if (character >= U'1' && character <= U'9') {
        return extendedKey(static_cast<std::uint8_t>(altOne + (character - U'1')));
    }
    // '0' comes before '1' in character order, so the offset used for the other digits can't reach
    // it.
    if (character == U'0') return extendedKey(129);
    return std::nullopt;
}

}  // namespace vk
