#pragma once
// A shot of the screen as it stands, and its plain and JSON forms.
#include <optional>
#include <string>

#include "console/text_screen.hpp"
#include "platform/script/script_runner.hpp"

namespace vk {

Shot captureShot(const TextScreen& screen, const std::string& name, const std::string& state,
                 std::optional<int> exitStatus, long beeps);

// "--- NAME text 80x25 cursor R,C running" and the 25 rows, each line ending in a newline.
std::string formatShotPlain(const Shot& shot);
// One JSON object on one line, ending in a newline.
std::string formatShotJson(const Shot& shot);

}  // namespace vk
