#pragma once
// The input of a run written down as a key script (voltkit-script's syntax), so that a link can
// play it again.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen_types.hpp"

namespace vk {

class WebRecord {
  public:
    // Whether the run can be linked, and if not, why.
    enum class Link { linkable, tooLong, keyNotTypeable };

    // Beyond this many characters a script is too long to link.
    static constexpr std::size_t linkLimit = 8192;

    // Starts from a script already played (a link's), written as it was given.
    explicit WebRecord(std::string start = {});

    // A key as the program takes it: one code, or 0 and a scan code.
    void key(std::string_view key);
    void userBreak();
    void pause();
    // The pointer over a cell (from 1); written only when a press, a release or a key follows.
    void move(TextPosition cell);
    // bit: 1 left, 2 right, 4 middle.
    void press(TextPosition cell, int bit);
    // All buttons up.
    void release();

    // The script so far, with the last position of a pointer that has moved since.
    std::string script() const;
    // Once the run cannot be linked it stays so, and its script is empty.
    Link link() const;

  private:
    void append(std::string_view text);
    void drop(Link why);
    void writeMove();

    std::string script_;
    Link link_ = Link::linkable;
    std::optional<TextPosition> written_;  // the pointer position the script leaves
    std::optional<TextPosition> moved_;    // where the pointer is, when not yet written
};

}  // namespace vk
