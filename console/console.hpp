#pragma once
// The virtual console: screen, value lists and the devices, with single keys, the user break
// and prompted entry.
#include <string>
#include <string_view>

#include "console/devices.hpp"
#include "console/entry_conversion.hpp"
#include "console/text_screen.hpp"
#include "console/value_lists.hpp"

namespace vk {

// Thrown on a user break after "*Break*" has been shown; ends the program with status 0.
struct UserBreak {};

class Console {
  public:
    Console(Devices& devices, ValueLists lists);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    TextScreen& screen() { return screen_; }
    const TextScreen& screen() const { return screen_; }
    ValueLists& lists() { return lists_; }
    Devices& devices() { return devices_; }

    // Notices a pending user break (throws UserBreak) or pause (waits for a key, drops it).
    void checkInterrupts();
    // The user break: drops waiting keys, shows "*Break*" and throws UserBreak.
    [[noreturn]] void userBreak();
    // "" when no key is waiting, else the key's text; never blocks.
    std::string pollKey();
    // Hands control to the platform until the next input.
    void idle();

    // Prompted entry: prompt, "? ", the line editor, a line feed, then conversion;
    // refused lines are asked for again.
    float enterNumber(std::string_view prompt);
    std::string enterText(std::string_view prompt);

  private:
    Devices& devices_;
    ValueLists lists_;
    TextScreen screen_;
    bool breaking_ = false;  // "*Break*" is being printed

    void writeCharacters(std::string_view text);
    std::string readEntryLine(std::string_view prompt);
    void refuseEntry(EntryRefusal refusal);
};

}  // namespace vk
