#include "platform/web/web_keys.hpp"

#include <array>
#include <cstdint>

#include "console/cp437.hpp"
#include "console/scan_codes.hpp"

namespace vk {

namespace {

// A key that pollKey reports as character 0 and a scan code, with one code per modifier; 0
// where the combination gives no key.
struct ExtendedKey {
    std::string_view key;
    std::uint8_t plain, shift, ctrl, alt;
};

// Keypad keys with Num Lock off arrive under the names of the keys they stand for; "Clear" is
// the keypad's 5.
constexpr std::array extendedKeys = {
    ExtendedKey{"ArrowUp", 72, 72, 141, 152},   ExtendedKey{"ArrowDown", 80, 80, 145, 160},
    ExtendedKey{"ArrowLeft", 75, 75, 115, 155}, ExtendedKey{"ArrowRight", 77, 77, 116, 157},
    ExtendedKey{"Home", 71, 71, 119, 151},      ExtendedKey{"End", 79, 79, 117, 159},
    ExtendedKey{"PageUp", 73, 73, 132, 153},    ExtendedKey{"PageDown", 81, 81, 118, 161},
    ExtendedKey{"Insert", 82, 82, 146, 162},    ExtendedKey{"Delete", 83, 83, 147, 163},
    ExtendedKey{"F1", 59, 84, 94, 104},         ExtendedKey{"F2", 60, 85, 95, 105},
    ExtendedKey{"F3", 61, 86, 96, 106},         ExtendedKey{"F4", 62, 87, 97, 107},
    ExtendedKey{"F5", 63, 88, 98, 108},         ExtendedKey{"F6", 64, 89, 99, 109},
    ExtendedKey{"F7", 65, 90, 100, 110},        ExtendedKey{"F8", 66, 91, 101, 111},
    ExtendedKey{"F9", 67, 92, 102, 112},        ExtendedKey{"F10", 68, 93, 103, 113},
    ExtendedKey{"F11", 133, 135, 137, 139},     ExtendedKey{"F12", 134, 136, 138, 140},
    ExtendedKey{"Clear", 76, 76, 143, 0},
};

// Keys that give one control character; Shift+Tab and Ctrl+Tab are extended keys.
struct ControlKey {
    std::string_view key;
    char plain, ctrl;
};

constexpr std::array controlKeys = {
    ControlKey{"Enter", '\r', '\n'},
    ControlKey{"Escape", '\033', '\033'},
    ControlKey{"Backspace", '\b', '\b'},
    ControlKey{"Tab", '\t', 0},
};

using scanCodes::altLetters;
using scanCodes::altOne;
using scanCodes::altZero;
using scanCodes::ctrlTab;
using scanCodes::shiftTab;
constexpr int ctrlC = 3;

WebKey extended(std::uint8_t scanCode) {
    if (scanCode == 0) return {};
    return {WebKey::Kind::key, std::string{'\0', static_cast<char>(scanCode)}};
}

WebKey plainKey(char code) {
    return {WebKey::Kind::key, std::string(1, code)};
}

// The letter (0 for a) of a letter key: the layout's letter, else the key's position.
std::optional<int> letterOf(char32_t character, std::string_view code) {
    if (character >= U'a' && character <= U'z') return static_cast<int>(character - U'a');
    if (character >= U'A' && character <= U'Z') return static_cast<int>(character - U'A');
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        return code[3] - 'A';
    }
    return std::nullopt;
}

std::optional<int> digitOf(char32_t character, std::string_view code) {
    if (character >= U'0' && character <= U'9') return static_cast<int>(character - U'0');
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
        return code[5] - '0';
    }
    return std::nullopt;
}

}  // namespace

WebKey mapWebKeyDown(std::string_view key, std::string_view code, char32_t character,
                     int modifiers) {
    const bool shift = (modifiers & webShift) != 0;
    const bool altGraph = (modifiers & webAltGraph) != 0;
    const bool ctrl = (modifiers & webCtrl) != 0 && !altGraph;
    const bool alt = (modifiers & webAlt) != 0 && !altGraph;
    // Ctrl+Break reaches a page as "Cancel" on some systems, as Ctrl with "Pause" on others.
    if (key == "Cancel" || (key == "Pause" && ctrl)) return {WebKey::Kind::userBreak, {}};
    if (key == "Pause" || (key == "NumLock" && ctrl)) return {WebKey::Kind::pause, {}};
    if ((modifiers & webMeta) != 0) return {};  // the system's and the browser's own keys
    for (const ExtendedKey& e : extendedKeys) {
        if (e.key == key) return extended(ctrl ? e.ctrl : alt ? e.alt : shift ? e.shift : e.plain);
    }
    for (const ControlKey& c : controlKeys) {
        if (c.key != key) continue;
        if (alt && !ctrl) return {};
        if (key == "Tab" && (ctrl || shift)) return extended(ctrl ? ctrlTab : shiftTab);
        return plainKey(ctrl ? c.ctrl : c.plain);
    }
    if (ctrl && !alt) {
        const std::optional<int> letter = letterOf(character, code);
        if (!letter) return {};
        if (*letter + 1 == ctrlC) return {WebKey::Kind::userBreak, {}};
        return plainKey(static_cast<char>(*letter + 1));
    }
    if (alt && !ctrl) {
        if (const std::optional<int> letter = letterOf(character, code)) {
            return extended(altLetters[static_cast<std::size_t>(*letter)]);
        }
        if (const std::optional<int> digit = digitOf(character, code)) {
            return extended(*digit == 0 ? altZero : static_cast<std::uint8_t>(altOne + *digit - 1));
        }
        return {};
    }
    if (ctrl || alt || character == 0) return {};
    if (std::optional<std::string> typed = mapWebCharacter(character)) {
        return {WebKey::Kind::key, std::move(*typed)};
    }
    return {};
}

std::optional<std::string> mapWebCharacter(char32_t character) {
    const std::optional<std::uint8_t> code = unicodeToCp437(character);
    // Control codes come from their keys, never from text.
    if (!code || *code < 32 || *code == 127) return std::nullopt;
    return std::string(1, static_cast<char>(*code));
}

}  // namespace vk
