#pragma once
// The key-script reader: UTF-8 text to the keys, pointer actions and shots it plays.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_types.hpp"

namespace vk {

enum class ScriptEventKind { key, userBreak, pause, pointer, shot };

struct ScriptEvent {
    ScriptEventKind kind = ScriptEventKind::key;
    std::string key;                     // key: the text pollKey returns
    std::optional<TextPosition> moveTo;  // pointer: new position, if it moves
    int press = 0;                       // pointer: buttons pressed (bit 0 left, 1 right, 2 middle)
    bool release = false;                // pointer: every button let go
    std::string shotName;                // shot
    bool operator==(const ScriptEvent&) const = default;
};

// Throws ScriptError ("line L, column C: ...") for a bad script.
std::vector<ScriptEvent> parseKeyScript(std::string_view script);

}  // namespace vk
