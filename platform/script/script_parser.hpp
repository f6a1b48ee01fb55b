#pragma once
// The key-script reader: UTF-8 text to the keys, pointer actions and shots it plays, read as they
// are needed.
#include <cstddef>
#include <deque>
#include <functional>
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

// Where a script's bytes come from: fills `buffer` with up to `size` bytes and returns how many,
// 0 at the end. A failed read throws.
using ScriptBytes = std::function<std::size_t(char* buffer, std::size_t size)>;

// The text between braces is at most this long.
inline constexpr std::size_t maxBraceText = 256;

// Reads a script event by event, holding only a small buffer of its bytes.
class KeyScriptReader {
  public:
    explicit KeyScriptReader(ScriptBytes bytes);
    explicit KeyScriptReader(std::string script);

    // The next event, none at the end. Throws ScriptError ("line L, column C: ...") at the first
    // bad place.
    std::optional<ScriptEvent> next();

  private:
    struct Character {
        char32_t code;
        int line;
        int column;
    };

    std::optional<Character> peekCharacter();
    std::optional<Character> takeCharacter();
    std::optional<Character> decodeCharacter();
    // Makes `count` bytes from the read position available, if the script has them.
    bool haveBytes(std::size_t count);
    void readBrace(const Character& open);

    ScriptBytes bytes_;
    std::string buffer_;  // the bytes read, those before `position_` decoded
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    int line_ = 1;
    int column_ = 1;
    std::optional<Character> peeked_;
    std::deque<ScriptEvent> pending_;  // a {Click} reads as two events
};

// Every event of a script at once. Throws ScriptError ("line L, column C: ...").
std::vector<ScriptEvent> parseKeyScript(std::string_view script);

}  // namespace vk
