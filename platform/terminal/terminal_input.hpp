#pragma once
// The bytes a terminal sends, split into keys, mouse reports and the answers to queries.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_keys.hpp"

namespace vk {

// A key's byte sequence and the ncurses key code it stands for.
struct KeySequence {
    std::string bytes;
    int keyCode = 0;
};

class InputDecoder {
  public:
    // What the bytes at the end wait for: nothing, the rest of a key sequence (as long as the
    // Escape delay), or the rest of an answer (longer).
    enum class Held { nothing, sequence, answer };

    InputDecoder(KeyDecoder decoder, std::vector<KeySequence> sequences);

    // Bytes read from the terminal.
    void feed(std::string_view bytes);
    // Every input complete so far, in the order it came: keys, breaks, mouse reports and
    // answers (CSI ? ... and CSI > ... reports, window reports CSI ... t, and the OSC, DCS and
    // kitty APC strings). With flush, the wait for the rest is over: what is held becomes the
    // keys its bytes are.
    std::vector<DecodedInput> take(bool flush = false);
    Held held() const { return held_; }

  private:
    // Decodes the input at the front of pending_ into out; the bytes used, or 0 when it is
    // incomplete (held_ says for what).
    std::size_t decodeOne(std::string_view bytes, bool flush, std::vector<DecodedInput>& out);
    std::size_t decodeEscape(std::string_view bytes, bool flush, std::vector<DecodedInput>& out);
    std::size_t decodeCharacter(std::string_view bytes, bool flush, std::vector<DecodedInput>& out);

    KeyDecoder decoder_;
    std::vector<KeySequence> sequences_;  // those that start with Escape
    std::string pending_;
    Held held_ = Held::nothing;
};

struct KeyTable {
    std::vector<KeySequence> sequences;
    std::vector<std::pair<int, std::uint8_t>> modifiedCodes;  // each with its scan code
};

// The keys of the current screen's terminal type, and those it lacks in the forms common
// terminals send: the modified keys in their xterm form, the plain keys in the other cursor-key
// mode and in their rxvt and PuTTY forms. The mouse report's prefix is left out.
KeyTable findKeys();

}  // namespace vk
