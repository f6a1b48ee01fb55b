#pragma once
// Runs the whole program from a key script and returns the screens it was asked for.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_types.hpp"

namespace vk {

struct Shot {
    std::string name;
    int mode = 0;                // 0 text, 1 graphics
    int width = 80;              // 80 or 40 columns
    TextPosition cursor;
    std::string state;           // "running", "exited" or "timeout"
    std::optional<int> exitStatus;
    long beeps = 0;
    std::vector<std::string> rows;             // 25 rows, UTF-8, exactly `width` characters
    std::vector<std::vector<int>> attributes;  // text mode: 25 x width attribute bytes
    std::vector<std::string> pixels;           // graphics mode: 200 strings of 320 digits 0-3
};

struct ScriptOptions {
    bool pointer = true;
    double timeoutSeconds = 10;
};

// A bad key script: the message names the line and column.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<Shot> runScript(std::string_view script, const ScriptOptions& options = {});

}  // namespace vk
