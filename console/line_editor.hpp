#pragma once
// The line editor of prompted entry: keys in, an edited line out, echoed on the text screen.
#include <cstddef>
#include <string>
#include <vector>

#include "console/screen_types.hpp"

namespace vk {

class Console;

class LineEditor {
  public:
    static constexpr std::size_t maxLength = 255;

    // Edits from the cursor position of the console's screen.
    explicit LineEditor(Console& console);

    // Reads keys until Enter and returns the line; the cursor is left after the line's end.
    // Ctrl+C is the user break.
    std::string edit();

    enum class Action {
        typeCharacter,
        backspace,
        deleteCharacter,
        left,
        right,
        home,
        end,
        wordLeft,
        wordRight,
        deleteToEnd,
        eraseLine,
        toggleInsert,
        tab,
        enter,
        userBreak,
        nothing,
        refuse,
    };

    // What a key does: keys are the pollKey texts (one character, or "\0" and a scan code).
    struct KeyEffect {
        Action action;
        bool endsInsert;
    };
    static KeyEffect effectOf(const std::string& key);

  private:
    Console& console_;
    std::string line_;
    std::size_t cursor_ = 0;
    bool insert_ = false;
    // Screen state of the echo: where the line began and the cell of every character shown.
    TextPosition origin_;
    std::vector<TextPosition> cells_;
    std::size_t shown_ = 0;

    std::string nextKey();
    bool apply(Action action, std::uint8_t code);
    bool typeCharacter(std::uint8_t code);
    void redraw(std::size_t from);
    void placeCursorAt(std::size_t index);
    void shiftForScroll();
};

}  // namespace vk
