/*
 * Turns key presses into what the console reads: a character, a null followed by a scan code, or
 * an action such as break or pause. mapKeyDown tries its rules in a fixed order and the first
 * match decides. A plain printable key matches none of them, yields Kind::nothing and is left to
 * the text event, which mapTextInput converts. dropsText links the two paths: it marks a press
 * whose text must not be read as a second key. No state is kept between calls.
 */
#include "platform/window/window_keys.hpp"

#include <array>
#include <cstdint>
#include <optional>

#include "console/cp437.hpp"
#include "console/scan_codes.hpp"

namespace vk {

namespace {

// A key that pollKey reports as character 0 and a scan code, with one code per modifier.
struct ExtendedKey {
    SDL_Keycode key;
    // A code of 0 means the combination yields no key, as for Alt with keypad 5.
    std::uint8_t plain, shift, ctrl, alt;
    bool keypad;  // a keypad key, extended only while Num Lock is off
};

const std::array extendedKeys = {
    ExtendedKey{SDLK_UP, 72, 72, 141, 152, false},
    ExtendedKey{SDLK_DOWN, 80, 80, 145, 160, false},
    ExtendedKey{SDLK_LEFT, 75, 75, 115, 155, false},
    ExtendedKey{SDLK_RIGHT, 77, 77, 116, 157, false},
    ExtendedKey{SDLK_HOME, 71, 71, 119, 151, false},
    ExtendedKey{SDLK_END, 79, 79, 117, 159, false},
    ExtendedKey{SDLK_PAGEUP, 73, 73, 132, 153, false},
    ExtendedKey{SDLK_PAGEDOWN, 81, 81, 118, 161, false},
    ExtendedKey{SDLK_INSERT, 82, 82, 146, 162, false},
    ExtendedKey{SDLK_DELETE, 83, 83, 147, 163, false},
    ExtendedKey{SDLK_F1, 59, 84, 94, 104, false},
    ExtendedKey{SDLK_F2, 60, 85, 95, 105, false},
    ExtendedKey{SDLK_F3, 61, 86, 96, 106, false},
    ExtendedKey{SDLK_F4, 62, 87, 97, 107, false},
    ExtendedKey{SDLK_F5, 63, 88, 98, 108, false},
    ExtendedKey{SDLK_F6, 64, 89, 99, 109, false},
    ExtendedKey{SDLK_F7, 65, 90, 100, 110, false},
    ExtendedKey{SDLK_F8, 66, 91, 101, 111, false},
    ExtendedKey{SDLK_F9, 67, 92, 102, 112, false},
    ExtendedKey{SDLK_F10, 68, 93, 103, 113, false},
    ExtendedKey{SDLK_F11, 133, 135, 137, 139, false},
    ExtendedKey{SDLK_F12, 134, 136, 138, 140, false},
    ExtendedKey{SDLK_KP_8, 72, 72, 141, 152, true},
    ExtendedKey{SDLK_KP_2, 80, 80, 145, 160, true},
    ExtendedKey{SDLK_KP_4, 75, 75, 115, 155, true},
    ExtendedKey{SDLK_KP_6, 77, 77, 116, 157, true},
    ExtendedKey{SDLK_KP_7, 71, 71, 119, 151, true},
    ExtendedKey{SDLK_KP_1, 79, 79, 117, 159, true},
    ExtendedKey{SDLK_KP_9, 73, 73, 132, 153, true},
    ExtendedKey{SDLK_KP_3, 81, 81, 118, 161, true},
    ExtendedKey{SDLK_KP_0, 82, 82, 146, 162, true},
    ExtendedKey{SDLK_KP_PERIOD, 83, 83, 147, 163, true},
    ExtendedKey{SDLK_KP_5, 76, 76, 143, 0, true},
};

// Keys that give one control character; Shift+Tab and Ctrl+Tab are extended keys.
struct ControlKey {
    SDL_Keycode key;
    char plain, ctrl;
};

const std::array controlKeys = {
    ControlKey{SDLK_RETURN, '\r', '\n'},     ControlKey{SDLK_KP_ENTER, '\r', '\n'},
    ControlKey{SDLK_ESCAPE, '\033', '\033'}, ControlKey{SDLK_BACKSPACE, '\b', '\b'},
    ControlKey{SDLK_TAB, '\t', 0},
};

using scanCodes::altLetters;
using scanCodes::altOne;
using scanCodes::altZero;
using scanCodes::ctrlTab;
using scanCodes::shiftTab;
constexpr char ctrlC = 3;

std::string extended(std::uint8_t scanCode) {
    // The braces build a string of exactly two characters, so the leading null is kept. Codes
    // above 127, such as 141 for Ctrl+Up, can be negative as char; convert through unsigned char
    // to get them back.
    return std::string{'\0', static_cast<char>(scanCode)};
}

WindowKey key(std::string text, bool dropsText) {
    return {WindowKey::Kind::key, std::move(text), dropsText};
}

struct Modifiers {
    bool shift, ctrl, alt, altGr;
};

std::optional<WindowKey> mapExtended(SDL_Keycode k, Uint16 modifiers, Modifiers m) {
    for (const ExtendedKey& e : extendedKeys) {
        // With Num Lock on, a keypad row is passed over, so keypad 8 arrives as the text "8"
        // instead of as Up.
        if (e.key != k || (e.keypad && (modifiers & KMOD_NUM))) continue;
        // Ctrl outranks Alt and Alt outranks Shift: Ctrl+Alt+F1 gives 94, Alt+Shift+F1 gives 104.
        const std::uint8_t code = m.ctrl ? e.ctrl : m.alt ? e.alt : m.shift ? e.shift : e.plain;
        // An engaged result, not nullopt, so that the later rules are not tried for this key.
        if (code == 0) return WindowKey{WindowKey::Kind::nothing, {}, true};
        return key(extended(code), m.ctrl || m.alt);
    }
    return std::nullopt;
}

std::optional<WindowKey> mapControl(SDL_Keycode k, Modifiers m) {
    for (const ControlKey& c : controlKeys) {
        if (c.key != k) continue;
        // Alt alone never lets these keys through as characters: Enter switches full screen and
        // the others are swallowed. With Ctrl also held, the Ctrl column applies.
        if (m.alt && !m.ctrl) {
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                return WindowKey{WindowKey::Kind::toggleFullScreen, {}, true};
            }
            return WindowKey{WindowKey::Kind::nothing, {}, true};
        }
        // Tab with Ctrl is caught here, so the 0 in its table row is never sent as a character.
        // Ctrl wins when Shift is held too.
        if (k == SDLK_TAB && (m.ctrl || m.shift))
            return key(extended(m.ctrl ? ctrlTab : shiftTab), m.ctrl);
        return key(std::string(1, m.ctrl ? c.ctrl : c.plain), m.ctrl);
    }
    return std::nullopt;
}

}  // namespace

WindowKey mapKeyDown(SDL_Keycode k, SDL_Scancode scanCode, Uint16 modifiers) {
    // Only the left Alt counts as alt. The right one is kept apart as altGr, because on many
    // layouts it types characters.
    const Modifiers m{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0,
                      (modifiers & KMOD_LALT) != 0, (modifiers & (KMOD_RALT | KMOD_MODE)) != 0};
    if (scanCode == SDL_SCANCODE_PAUSE || k == SDLK_PAUSE) {
        return {m.ctrl ? WindowKey::Kind::userBreak : WindowKey::Kind::pause, {}, true};
    }
    if (m.ctrl && k == SDLK_NUMLOCKCLEAR) return {WindowKey::Kind::pause, {}, true};
    if (auto e = mapExtended(k, modifiers, m)) return *e;
    if (auto c = mapControl(k, m)) return *c;
    // AltGr types characters: those come as text.
    if (m.altGr) return {};
    // Reached only without AltGr. Some systems report AltGr as Ctrl plus right Alt, and testing
    // letters first would turn such a character into a control code.
    if (k >= SDLK_a && k <= SDLK_z) {
        const int letter = static_cast<int>(k - SDLK_a);
        if (m.ctrl && !m.alt) {
            // Ctrl+A gives 1 and Ctrl+Z gives 26; 3, from Ctrl+C, becomes the user break instead
            // of a key. Ctrl+Alt with a letter matches neither branch and ends as nothing, its
            // text dropped.
            const char code = static_cast<char>(letter + 1);
            if (code == ctrlC) return {WindowKey::Kind::userBreak, {}, true};
            return key(std::string(1, code), true);
        }
        if (m.alt && !m.ctrl) return key(extended(altLetters[letter]), true);
    }
    if (k >= SDLK_0 && k <= SDLK_9 && m.alt && !m.ctrl) {
        // Zero needs its own code because SDLK_0 sorts before SDLK_1, while the codes count up
        // from 1: Alt+3 gives altOne + 2.
        return key(
            extended(k == SDLK_0 ? altZero : static_cast<std::uint8_t>(altOne + (k - SDLK_1))),
            true);
    }
    return {WindowKey::Kind::nothing, {}, m.ctrl || m.alt};
}

std::vector<std::string> mapTextInput(std::string_view utf8) {
    std::vector<std::string> keys;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
        // stray continuation byte such as 0x80 fits no pattern and gives 0.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + length > utf8.size()) break;  // not UTF-8: the rest is dropped
        // The mask strips the length bits. For C3 A9, 0x7F >> 2 is 0x1F and leaves 3; the loop
        // then makes (3 << 6) | 0x29 = 0xE9.
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int n = 1; n < length; ++n) {
            const auto next = static_cast<unsigned char>(utf8[i + n]);
            if ((next & 0xC0) != 0x80) valid = false;
            character = (character << 6) | (next & 0x3F);
        }
        // Keys decoded before the bad sequence are still returned.
        if (!valid) break;
        // Advance before the filter below, whose continue would otherwise repeat the same
        // character forever.
        i += static_cast<std::size_t>(length);
        const std::optional<std::uint8_t> code = unicodeToCp437(character);
        // Control codes come from their keys, never from text.
        if (!code || *code < 32 || *code == 127) continue;
        keys.emplace_back(1, static_cast<char>(*code));
    }
    return keys;
}

}  // namespace vk
