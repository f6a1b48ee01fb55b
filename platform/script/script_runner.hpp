#pragma once
// Runs the whole program from a key script and returns the screens it was asked for.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_types.hpp"

namespace vk {

class TextScreen;

struct Shot {
    std::string name;
    int mode = 0;    // 0 text, 1 graphics
    int width = 80;  // 80 or 40 columns
    TextPosition cursor;
    std::string state;  // "running", "exited" or "timeout"
    std::optional<int> exitStatus;
    long beeps = 0;
    std::vector<std::string> rows;  // 25 rows, UTF-8, exactly `width` characters
    // 25 x width: background*16+foreground (+128 blinking); on the graphics screen the shown
    // colours of its text
    std::vector<std::vector<int>> attributes;
    std::vector<std::string> pixels;  // graphics mode: 200 strings of 320 digits 0-3
};

struct ScriptOptions {
    bool pointer = true;
    double timeoutSeconds = 10;
    // Called for each shot as it is taken, with the screen it shows.
    std::function<void(const Shot&, const TextScreen&)> shotTaken;
};

// A bad key script: the message names the line and column.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The shots in script order, ending with "end" (state "timeout" when the program stopped
// taking input without waiting). Throws ScriptError before the program starts.
std::vector<Shot> runScript(std::string_view script, const ScriptOptions& options = {});

}  // namespace vk
