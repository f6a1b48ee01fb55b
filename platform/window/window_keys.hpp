#pragma once
// SDL keyboard events as the console's keys: one character, or character 0 and a scan code.
#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct WindowKey {
    enum class Kind { nothing, key, userBreak, pause, toggleFullScreen };
    Kind kind = Kind::nothing;
    std::string key;  // for Kind::key
    // The text input event of this keystroke is to be dropped (the key was read here, with
    // Ctrl or Alt held).
    bool dropsText = false;
    bool operator==(const WindowKey&) const = default;
};

// A key press: its key code, scan code and the modifiers held.
WindowKey mapKeyDown(SDL_Keycode key, SDL_Scancode scanCode, Uint16 modifiers);

// Typed text (UTF-8) as code page 437 characters, one key each; characters without a code
// are dropped.
std::vector<std::string> mapTextInput(std::string_view utf8);

}  // namespace vk
