#pragma once
// The keys a key script names in braces, {Enter} to {Ctrl+Home}: read by the key-script reader
// and written back by the page's record of a run.
#include <array>
#include <cstdint>
#include <string_view>

namespace vk {

struct KeyName {
    std::string_view name;  // as a script writes it; read without regard to case
    std::uint8_t code;      // the ordinary key code, or the scan code when `isExtended`
    bool isExtended;
};

inline constexpr std::array<KeyName, 30> keyNames = {{
    {"Enter", 13, false},      {"Esc", 27, false},      {"Bksp", 8, false},
    {"Tab", 9, false},         {"Del", 83, true},       {"Ins", 82, true},
    {"Home", 71, true},        {"End", 79, true},       {"Left", 75, true},
    {"Right", 77, true},       {"Up", 72, true},        {"Down", 80, true},
    {"PgUp", 73, true},        {"PgDn", 81, true},      {"F1", 59, true},
    {"F2", 60, true},          {"F3", 61, true},        {"F4", 62, true},
    {"F5", 63, true},          {"F6", 64, true},        {"F7", 65, true},
    {"F8", 66, true},          {"F9", 67, true},        {"F10", 68, true},
    {"F11", 133, true},        {"F12", 134, true},      {"Ctrl+Left", 115, true},
    {"Ctrl+Right", 116, true}, {"Ctrl+End", 117, true}, {"Ctrl+Home", 119, true},
}};

}  // namespace vk
