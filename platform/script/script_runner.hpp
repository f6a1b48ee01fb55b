#pragma once
// Runs the whole program from a key script and hands over, or returns, the screens it asks for.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/graphics_screen.hpp"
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
    std::vector<CurvePoint> curve;    // graphics mode: the curve drawn, when there is one
};

struct ScriptOptions {
    bool pointer = true;
    double timeoutSeconds = 10;
    // Told each time the program takes input or the script has been read further; may be empty.
    std::function<void()> progressNoted;
};

// A bad key script: the message names the line and column.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The key script could not be read, or a shot could not be written.
class ScriptIoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class KeyScriptReader;

enum class ScriptEnd { played, timedOut };

using ShotTaken = std::function<void(const Shot& shot, const TextScreen& screen)>;

// Plays the script as it is read, handing each shot to `taken` as it is taken and keeping none.
// The run ends with the shot "end" (state "timeout" when the program stopped taking input without
// waiting). A bad place in the script throws ScriptError once the events before it are played;
// what `taken` or the script's reading throws is passed on.
ScriptEnd playScript(KeyScriptReader script, const ScriptOptions& options, const ShotTaken& taken);

// The shots of a script held in memory, in script order. Throws ScriptError before the program
// starts.
std::vector<Shot> runScript(std::string_view script, const ScriptOptions& options = {});

}  // namespace vk
