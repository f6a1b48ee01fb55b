// SDL key presses and typed text to the console's keys.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/window/window_keys.hpp"

namespace vk {

// Checks by table how an SDL key press becomes a WindowKey and how typed UTF-8 becomes the
// console's one-byte keys. A keystroke can arrive as a press and then a text; a press that is
// already used up, as with Ctrl or Alt, therefore says that its text is to be dropped. The small
// builders below make the expected values. This printer stands in the namespace of WindowKey,
// where googletest finds it, and writes key bytes as numbers because many are zero or control
// codes.
inline void PrintTo(const WindowKey& key, std::ostream* out) {
    *out << "{kind " << static_cast<int>(key.kind) << ",";
    // Unsigned, so that a code above 127 prints as 133 and not as a negative number.
    for (unsigned char c : key.key) *out << " " << static_cast<int>(c);
    *out << (key.dropsText ? ", drops text}" : "}");
}

namespace {

using Kind = WindowKey::Kind;

// A key of one byte; dropsText is set where the press alone gives the key and a following text
// would give it twice.
WindowKey character(char c, bool dropsText = false) {
    return {Kind::key, std::string(1, c), dropsText};
}
// A key of two bytes, zero and then the code. The braces keep the leading zero, at which a plain C
// string would end. F11, for example, is 0 133.
WindowKey scan(int code, bool dropsText = false) {
    return {Kind::key, std::string{'\0', static_cast<char>(code)}, dropsText};
}
// For presses that act or are swallowed without giving a key: no bytes, and their text is dropped.
WindowKey only(Kind kind) {
    return {kind, {}, true};
}

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    SDL_Scancode scanCode;
    Uint16 modifiers;
    // Empty braces expect a default WindowKey: the press gives nothing and leaves the character to
    // the text event.
    WindowKey expected;
};

// Ctrl with a letter gives its place in the alphabet, A as 1 and Z as 26, except that Ctrl+C is
// the break. F1 to F10 run from 59 to 68, but F11 and F12 jump to 133 and 134, so they cannot be
// computed from the same base.
TEST(WindowKeys, KeyPresses) {
    // Most rows pass no scan code, which shows that the key code is enough; one Ctrl+Break row
    // does the reverse.
    constexpr SDL_Scancode any = SDL_SCANCODE_UNKNOWN;
    const KeyCase cases[] = {
        {"Enter", SDLK_RETURN, any, KMOD_NONE, character('\r')},
        {"keypad Enter", SDLK_KP_ENTER, any, KMOD_NUM, character('\r')},
        {"Ctrl+Enter is line feed", SDLK_RETURN, any, KMOD_LCTRL, character('\n', true)},
        {"Escape", SDLK_ESCAPE, any, KMOD_NONE, character(27)},
        {"Backspace", SDLK_BACKSPACE, any, KMOD_NONE, character(8)},
        {"Tab", SDLK_TAB, any, KMOD_NONE, character(9)},
        {"Shift+Tab", SDLK_TAB, any, KMOD_LSHIFT, scan(15)},
        {"Ctrl+A", SDLK_a, any, KMOD_LCTRL, character(1, true)},
        {"Ctrl+Shift+Z", SDLK_z, any, KMOD_RCTRL | KMOD_LSHIFT, character(26, true)},
        {"Ctrl+J", SDLK_j, any, KMOD_LCTRL, character(10, true)},
        {"Ctrl+C is the user break", SDLK_c, any, KMOD_LCTRL, only(Kind::userBreak)},
        {"Ctrl+Break", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL, only(Kind::userBreak)},
        {"Ctrl+Break by scan code", SDLK_UNKNOWN, SDL_SCANCODE_PAUSE, KMOD_RCTRL,
         only(Kind::userBreak)},
        {"Pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_NONE, only(Kind::pause)},
        {"Ctrl+NumLock is Pause", SDLK_NUMLOCKCLEAR, any, KMOD_LCTRL, only(Kind::pause)},
        {"F1", SDLK_F1, any, KMOD_NONE, scan(59)},
        {"F10", SDLK_F10, any, KMOD_NONE, scan(68)},
        {"F11", SDLK_F11, any, KMOD_NONE, scan(133)},
        {"F12", SDLK_F12, any, KMOD_NONE, scan(134)},
        {"Shift+F1", SDLK_F1, any, KMOD_LSHIFT, scan(84)},
        {"Ctrl+F12", SDLK_F12, any, KMOD_LCTRL, scan(138, true)},
        {"Alt+F10", SDLK_F10, any, KMOD_LALT, scan(113, true)},
        {"Up", SDLK_UP, any, KMOD_NONE, scan(72)},
        {"Down", SDLK_DOWN, any, KMOD_NONE, scan(80)},
        {"Left", SDLK_LEFT, any, KMOD_NONE, scan(75)},
        {"Right", SDLK_RIGHT, any, KMOD_NONE, scan(77)},
        {"Home", SDLK_HOME, any, KMOD_NONE, scan(71)},
        {"End", SDLK_END, any, KMOD_NONE, scan(79)},
        {"Insert", SDLK_INSERT, any, KMOD_NONE, scan(82)},
        {"Delete", SDLK_DELETE, any, KMOD_NONE, scan(83)},
        {"PgUp", SDLK_PAGEUP, any, KMOD_NONE, scan(73)},
        {"PgDn", SDLK_PAGEDOWN, any, KMOD_NONE, scan(81)},
        {"Shift+Left", SDLK_LEFT, any, KMOD_RSHIFT, scan(75)},
        {"Ctrl+Left", SDLK_LEFT, any, KMOD_LCTRL, scan(115, true)},
        {"Ctrl+Right", SDLK_RIGHT, any, KMOD_LCTRL, scan(116, true)},
        {"Ctrl+End", SDLK_END, any, KMOD_LCTRL, scan(117, true)},
        {"Ctrl+Home", SDLK_HOME, any, KMOD_LCTRL, scan(119, true)},
        {"Alt+Up", SDLK_UP, any, KMOD_LALT, scan(152, true)},
        {"keypad 4 without Num Lock is Left", SDLK_KP_4, any, KMOD_NONE, scan(75)},
        {"keypad . without Num Lock is Delete", SDLK_KP_PERIOD, any, KMOD_NONE, scan(83)},
        {"keypad 4 with Num Lock types", SDLK_KP_4, any, KMOD_NUM, {}},
        {"Alt+A", SDLK_a, any, KMOD_LALT, scan(30, true)},
        {"Alt+M", SDLK_m, any, KMOD_LALT, scan(50, true)},
        {"Alt+Z", SDLK_z, any, KMOD_LALT, scan(44, true)},
        {"Alt+1", SDLK_1, any, KMOD_LALT, scan(120, true)},
        {"Alt+0", SDLK_0, any, KMOD_LALT, scan(129, true)},
        {"Alt+Enter toggles full screen", SDLK_RETURN, any, KMOD_LALT,
         only(Kind::toggleFullScreen)},
        {"a letter comes as text", SDLK_a, any, KMOD_NONE, {}},
        {"Shift+letter comes as text", SDLK_q, any, KMOD_LSHIFT, {}},
        {"AltGr+Q types its character", SDLK_q, any, KMOD_RALT, {}},
        {"Ctrl+1 is no key", SDLK_1, any, KMOD_LCTRL, only(Kind::nothing)},
        {"Shift alone", SDLK_LSHIFT, any, KMOD_LSHIFT, {}},
    };
    for (const KeyCase& c : cases) {
        // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
        EXPECT_EQ(mapKeyDown(c.key, c.scanCode, c.modifiers), c.expected) << c.name;
    }
}

struct TextCase {
    const char* name;
    const char* utf8;
    // One string for each character kept, in typing order; empty when all are dropped.
    std::vector<std::string> expected;
};

TEST(WindowKeys, TypedText) {
    // One literal below is split before its b because b is a hex digit and would be read as part
    // of the escape \xAC. A character without a code is left out alone, while broken UTF-8 ends
    // the text but keeps what came before it.
    const TextCase cases[] = {
        {"digit", "9", {"9"}},
        {"blank", " ", {" "}},
        {"several characters", "ab", {"a", "b"}},
        {"Latin-1 letter to its code", "\xC3\xA9", {"\x82"}},      // é is 130
        {"Greek mu to its code", "\xC2\xB5", {"\xE6"}},            // µ is 230
        {"box drawing to its code", "\xE2\x95\x90", {"\xCD"}},     // ═ is 205
        {"no code: dropped", "\xE2\x82\xAC", {}},                  // €
        {"glyph of a control code: dropped", "\xE2\x98\xBA", {}},  // ☺ shows code 1
        {"house glyph of 127: dropped", "\xE2\x8C\x82", {}},       // ⌂
        {"kept around a dropped one",
         "a\xE2\x82\xAC"
         "b",
         {"a", "b"}},
        {"broken UTF-8 ends the text", "a\xC3", {"a"}},
        {"four-byte character: dropped", "\xF0\x9F\x98\x80", {}},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(mapTextInput(c.utf8), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace vk
