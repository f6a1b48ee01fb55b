#pragma once
// Stand-ins for the platform in tests: a machine where nothing happens to build on, and a
// keyboard of queued keys with a beep counter.
#include <deque>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/devices.hpp"
#include "console/text_screen.hpp"

namespace vk {

// Positions in test failure messages.
inline void PrintTo(const TextPosition& at, std::ostream* out) {
    *out << "(" << at.row << "," << at.column << ")";
}

}  // namespace vk

namespace vk::test {

// Table rows print as their names (bring in with `using test::PrintTo;`).
template <typename Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// Thrown when the program waits and the test has no more input for it.
struct OutOfKeys : std::runtime_error {
    OutOfKeys() : std::runtime_error("the program waits for more keys") {}
};

// No keys, no pointer driver, no break; every service does nothing. Fakes override what they
// play or record.
class QuietDevices : public Devices {
  public:
    std::string takeKey() override { return ""; }
    bool takeBreak() override { return false; }
    bool takePause() override { return false; }
    void discardKeys() override {}
    int pointerReset() override { return 0; }
    void pointerShow() override {}
    void pointerHide() override {}
    PointerReading pointerRead() override { return {}; }
    void beep() override {}
    void idle(const TextScreen&) override {}
};

class FakeDevices : public QuietDevices {
  public:
    std::deque<std::string> keys;   // typed ahead
    std::deque<std::string> later;  // typed one at a time, each while the program waits
    int beeps = 0;
    int idles = 0;
    int discards = 0;
    bool breakPending = false;
    bool pausePending = false;
    bool breakWhenIdle = false;  // Ctrl+Break pressed at the first wait
    // What the screen showed at each wait.
    std::vector<bool> cursorShown;
    std::vector<CursorShape> cursorShapes;

    std::string takeKey() override {
        if (keys.empty()) return "";
        std::string key = keys.front();
        keys.pop_front();
        return key;
    }
    bool takeBreak() override { return std::exchange(breakPending, false); }
    bool takePause() override { return std::exchange(pausePending, false); }
    void discardKeys() override {
        ++discards;
        keys.clear();
    }
    void beep() override { ++beeps; }
    void idle(const TextScreen& screen) override {
        ++idles;
        cursorShown.push_back(screen.cursorVisible());
        cursorShapes.push_back(screen.cursorShape());
        if (std::exchange(breakWhenIdle, false)) {
            breakPending = true;
            return;
        }
        if (later.empty()) throw OutOfKeys();
        keys.push_back(later.front());
        later.pop_front();
    }
};

// Key texts as pollKey gives them.
inline std::string extendedKey(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}
inline std::string ctrl(char letter) {
    return std::string(1, static_cast<char>(letter - '@'));
}

namespace keys {
inline const std::string enter = "\r";
inline const std::string escape = "\x1b";
inline const std::string backspace = "\b";
inline const std::string tab = "\t";
inline const std::string home = extendedKey(71);
inline const std::string up = extendedKey(72);
inline const std::string pageUp = extendedKey(73);
inline const std::string left = extendedKey(75);
inline const std::string right = extendedKey(77);
inline const std::string end = extendedKey(79);
inline const std::string down = extendedKey(80);
inline const std::string pageDown = extendedKey(81);
inline const std::string insert = extendedKey(82);
inline const std::string del = extendedKey(83);
inline const std::string ctrlLeft = extendedKey(115);
inline const std::string ctrlRight = extendedKey(116);
inline const std::string ctrlEnd = extendedKey(117);
inline const std::string ctrlHome = extendedKey(119);
inline const std::string f1 = extendedKey(59);
inline const std::string f10 = extendedKey(68);
inline const std::string f11 = extendedKey(133);
inline const std::string f12 = extendedKey(134);
inline const std::string altA = extendedKey(30);
}  // namespace keys

// Every character of `text` as one key.
inline std::vector<std::string> typed(std::string_view text) {
    std::vector<std::string> out;
    for (const char c : text) out.emplace_back(1, c);
    return out;
}

// Keys from a mix of typed texts and single keys: each piece that is a known key text is one
// key, every other piece is typed character by character.
inline void queueKeys(std::deque<std::string>& queue, const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
        if (piece.size() == 2 && piece[0] == '\0') {
            queue.push_back(piece);
        } else {
            for (const char c : piece) queue.emplace_back(1, c);
        }
    }
}

// The characters of one screen row as a string of codes.
inline std::string rowText(const TextScreen& screen, int row) {
    std::string out;
    for (int column = 1; column <= screen.width(); ++column) {
        out.push_back(static_cast<char>(screen.cell({row, column}).character));
    }
    return out;
}

// A row as the test expects it: `text` padded with blanks to the screen width.
inline std::string paddedRow(std::string_view text, int width = 80) {
    std::string out(text);
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

}  // namespace vk::test
