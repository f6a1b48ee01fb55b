// Browser key events and typed text to the console's keys.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/web/web_keys.hpp"

namespace vk {

// Feeds browser key events to mapWebKeyDown and typed characters to mapWebCharacter, and compares
// the results with the console's key strings. A key is one code page 437 byte, or a zero byte
// followed by a scan code; breaks and pauses are told apart by their kind alone. The small
// builders below make the expected values for the table. PrintTo writes a key's bytes as numbers,
// since many are controls, and stands outside the unnamed namespace so that GoogleTest finds it by
// argument-dependent lookup.
inline void PrintTo(const WebKey& key, std::ostream* out) {
    *out << "{kind " << static_cast<int>(key.kind) << ",";
    // Going through unsigned char prints the byte 0x82 as 130, not as a negative number where char
    // is signed.
    for (unsigned char c : key.key) *out << " " << static_cast<int>(c);
    *out << "}";
}

namespace {

using Kind = WebKey::Kind;

WebKey character(char c) {
    return {Kind::key, std::string(1, c)};
}
// The braces build a string of exactly two bytes. A string made from a C literal would end at the
// leading zero and lose the scan code.
WebKey scan(int code) {
    return {Kind::key, std::string{'\0', static_cast<char>(code)}};
}
WebKey only(Kind kind) {
    return {kind, {}};
}

// The cases fill these fields by position, so their order matters. key and code are the browser's
// two names for a key: what it yields under the current layout and where it sits. character is 0
// for keys that yield none, and modifiers is an OR of the web... bits.
struct KeyCase {
    const char* name;
    const char* key;
    const char* code;
    char32_t character;
    int modifiers;
    WebKey expected;
};

TEST(WebKeys, KeyDowns) {
    // An expected {} means the event gives the program no key. Some cases pin which rule wins:
    // with Meta held, Ctrl+C is no break, and AltGr types '@' although the Ctrl and Alt bits are
    // set as well. Ctrl+letter gives the letter's place in the alphabet, A as 1 and Z as 26; where
    // the layout yields ф, the code KeyA still leads to 1. Function keys move to another range
    // with each modifier: F1 is 59, then 84, 94 and 104 with Shift, Ctrl and Alt.
    const KeyCase cases[] = {
        {"Enter", "Enter", "Enter", 0, 0, character('\r')},
        {"keypad Enter", "Enter", "NumpadEnter", 0, webNumLock, character('\r')},
        {"Ctrl+Enter is line feed", "Enter", "Enter", 0, webCtrl, character('\n')},
        {"Escape", "Escape", "Escape", 0, 0, character(27)},
        {"Backspace", "Backspace", "Backspace", 0, 0, character(8)},
        {"Tab", "Tab", "Tab", 0, 0, character(9)},
        {"Shift+Tab", "Tab", "Tab", 0, webShift, scan(15)},
        {"Ctrl+Tab", "Tab", "Tab", 0, webCtrl, scan(148)},
        {"Alt+Tab is the system's", "Tab", "Tab", 0, webAlt, {}},
        {"Ctrl+A", "a", "KeyA", U'a', webCtrl, character(1)},
        {"Ctrl+Shift+Z", "Z", "KeyZ", U'Z', webCtrl | webShift, character(26)},
        {"Ctrl+letter by position where the layout has none", "ф", "KeyA", U'ф', webCtrl,
         character(1)},
        {"Ctrl+C is the user break", "c", "KeyC", U'c', webCtrl, only(Kind::userBreak)},
        {"Ctrl+Break as Cancel", "Cancel", "Pause", 0, webCtrl, only(Kind::userBreak)},
        {"Ctrl+Pause", "Pause", "Pause", 0, webCtrl, only(Kind::userBreak)},
        {"Pause", "Pause", "Pause", 0, 0, only(Kind::pause)},
        {"Ctrl+NumLock is Pause", "NumLock", "NumLock", 0, webCtrl, only(Kind::pause)},
        {"F1", "F1", "F1", 0, 0, scan(59)},
        {"Shift+F1", "F1", "F1", 0, webShift, scan(84)},
        {"Ctrl+F1", "F1", "F1", 0, webCtrl, scan(94)},
        {"Alt+F1", "F1", "F1", 0, webAlt, scan(104)},
        {"F10", "F10", "F10", 0, 0, scan(68)},
        {"F11", "F11", "F11", 0, 0, scan(133)},
        {"F12", "F12", "F12", 0, 0, scan(134)},
        {"Up", "ArrowUp", "ArrowUp", 0, 0, scan(72)},
        {"Down", "ArrowDown", "ArrowDown", 0, 0, scan(80)},
        {"Left", "ArrowLeft", "ArrowLeft", 0, 0, scan(75)},
        {"Right", "ArrowRight", "ArrowRight", 0, 0, scan(77)},
        {"Ctrl+Left", "ArrowLeft", "ArrowLeft", 0, webCtrl, scan(115)},
        {"Ctrl+Right", "ArrowRight", "ArrowRight", 0, webCtrl, scan(116)},
        {"Home", "Home", "Home", 0, 0, scan(71)},
        {"Ctrl+Home", "Home", "Home", 0, webCtrl, scan(119)},
        {"End", "End", "End", 0, 0, scan(79)},
        {"Ctrl+End", "End", "End", 0, webCtrl, scan(117)},
        {"PgUp", "PageUp", "PageUp", 0, 0, scan(73)},
        {"PgDn", "PageDown", "PageDown", 0, 0, scan(81)},
        {"Insert", "Insert", "Insert", 0, 0, scan(82)},
        {"Delete", "Delete", "Delete", 0, 0, scan(83)},
        {"keypad 8 with Num Lock off", "ArrowUp", "Numpad8", 0, 0, scan(72)},
        {"keypad 5 with Num Lock off", "Clear", "Numpad5", 0, 0, scan(76)},
        {"Alt with keypad 5 gives nothing", "Clear", "Numpad5", 0, webAlt, {}},
        {"keypad 8 with Num Lock on types 8", "8", "Numpad8", U'8', webNumLock, character('8')},
        {"Alt+X", "x", "KeyX", U'x', webAlt, scan(45)},
        {"Alt+1", "1", "Digit1", U'1', webAlt, scan(120)},
        {"Alt+0", "0", "Digit0", U'0', webAlt, scan(129)},
        {"digit", "2", "Digit2", U'2', 0, character('2')},
        {"shifted letter", "A", "KeyA", U'A', webShift, character('A')},
        {"blank", " ", "Space", U' ', 0, character(' ')},
        {"a character of the code page", "é", "Quote", U'é', 0, character('\x82')},
        {"AltGr types its character", "@", "KeyQ", U'@', webCtrl | webAlt | webAltGraph,
         character('@')},
        {"a character the code page lacks", "€", "KeyE", U'€', webAltGraph, {}},
        {"Meta combinations are the system's", "c", "KeyC", U'c', webMeta | webCtrl, {}},
        {"a dead key", "Dead", "BracketLeft", 0, 0, {}},
        {"Ctrl alone", "Control", "ControlLeft", 0, webCtrl, {}},
        {"Ctrl with a sign", "-", "Minus", U'-', webCtrl, {}},
    };
    for (const KeyCase& c : cases) {
        // A mismatch does not end the loop, so one run reports every failing case by name.
        EXPECT_EQ(mapWebKeyDown(c.key, c.code, c.character, c.modifiers), c.expected) << c.name;
    }
}

TEST(WebKeys, TypedCharacters) {
    EXPECT_EQ(mapWebCharacter(U'7'), "7");
    // The result is a code page 437 byte, not UTF-8: µ becomes the single byte 0xE6. A character
    // without such a byte gives nullopt, not an empty string or a substitute.
    EXPECT_EQ(mapWebCharacter(U'µ'), "\xE6");
    EXPECT_EQ(mapWebCharacter(U'€'), std::nullopt);
    EXPECT_EQ(mapWebCharacter(U'\n'), std::nullopt) << "control codes come from their keys";
    EXPECT_EQ(mapWebCharacter(0x7F), std::nullopt);
}

}  // namespace
}  // namespace vk
