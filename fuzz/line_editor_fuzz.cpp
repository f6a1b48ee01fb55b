// Random key sequences into the line editor and prompted entry, and random lines into the entry
// conversions: nothing may crash, a line never exceeds 255 characters and the cursor stays on
// the screen.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "console/builtin_lists.hpp"
#include "console/console.hpp"
#include "console/entry_conversion.hpp"
#include "console/line_editor.hpp"

namespace {

// Keys from the fuzz input; once they run out, Enter for ever so every entry ends.
class ScriptedDevices : public vk::Devices {
  public:
    std::deque<std::string> keys;
    bool breakPending = false;
    bool pausePending = false;

    std::string takeKey() override {
        if (keys.empty()) return "\r";
        std::string key = keys.front();
        keys.pop_front();
        if (key == breakMark) {
            breakPending = true;
            return takeKey();
        }
        if (key == pauseMark) {
            pausePending = true;
            return takeKey();
        }
        return key;
    }
    bool takeBreak() override { return std::exchange(breakPending, false); }
    bool takePause() override { return std::exchange(pausePending, false); }
    void discardKeys() override { keys.clear(); }
    int pointerReset() override { return 0; }
    void pointerShow() override {}
    void pointerHide() override {}
    vk::PointerReading pointerRead() override { return {}; }
    void beep() override {}
    void idle(const vk::TextScreen&) override {}

    static inline const std::string breakMark = std::string("\xFF\x00", 2);
    static inline const std::string pauseMark = std::string("\xFF\x01", 2);
};

void check(bool condition) {
    if (!condition) std::abort();
}

// Byte 0 starts an extended key (the next byte is its scan code); 0xFF followed by 0 or 1 is a
// Ctrl+Break or a Pause; every other byte is that key.
std::deque<std::string> decodeKeys(std::string_view data) {
    std::deque<std::string> keys;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if ((c == '\0' || c == '\xFF') && i + 1 < data.size()) {
            keys.push_back(std::string{c, data[i + 1]});
            ++i;
        } else {
            keys.emplace_back(1, c);
        }
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 3) return 0;
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const int what = bytes[0] % 3;
    const int row = 1 + bytes[1] % 25;
    const bool graphics = (bytes[2] & 0x80) != 0;
    const std::string_view rest = data.substr(3);

    const vk::NumberEntry number = vk::convertNumberEntry(rest);
    if (number.refusal == vk::EntryRefusal::none) check(std::isfinite(number.value));
    if (auto text = vk::convertTextEntry(rest)) check(text->size() <= rest.size());

    ScriptedDevices devices;
    vk::Console console(devices, vk::ValueLists(vk::builtinListLines()));
    vk::TextScreen& screen = console.screen();
    if (graphics) screen.setScreenMode(1);
    screen.locate(row, 1 + (bytes[2] & 0x7F) % screen.width());
    devices.keys = decodeKeys(rest);
    try {
        switch (what) {
            case 0:
                check(vk::LineEditor(console).edit().size() <= vk::LineEditor::maxLength);
                break;
            case 1:
                check(std::isfinite(console.enterNumber("N")));
                break;
            default:
                check(console.enterText("T").size() <= vk::LineEditor::maxLength);
                break;
        }
    } catch (const vk::UserBreak&) {
    }
    const vk::TextPosition at = screen.cursor();
    check(at.row >= 1 && at.row <= 25 && at.column >= 1 && at.column <= screen.width() + 1);
    return 0;
}
