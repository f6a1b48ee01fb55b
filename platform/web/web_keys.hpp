#pragma once
// Browser keyboard events as the console's keys: one character, or character 0 and a scan code.
#include <optional>
#include <string>
#include <string_view>

namespace vk {

// The modifiers of a browser KeyboardEvent, as bits.
enum WebModifier : int {
    webShift = 1,
    webCtrl = 2,
    webAlt = 4,
    webMeta = 8,
    webAltGraph = 16,
    webNumLock = 32,
};

struct WebKey {
    enum class Kind {
        nothing,  // not a key of the console: the browser may act on it
        key,
        userBreak,
        pause,
    };
    Kind kind = Kind::nothing;
    std::string key;  // for Kind::key
    bool operator==(const WebKey&) const = default;
};

// A keydown event: its `key` and `code` values, the character `key` names when it is a single
// character (else 0), and the modifiers held.
WebKey mapWebKeyDown(std::string_view key, std::string_view code, char32_t character,
                     int modifiers);

// A character typed as text (an on-screen keyboard, an input method) as its code page 437 key;
// none for characters without a code and for control characters.
std::optional<std::string> mapWebCharacter(char32_t character);

}  // namespace vk
