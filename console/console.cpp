#include "console/console.hpp"

#include <utility>

#include "console/line_editor.hpp"

namespace vk {

namespace {

constexpr std::string_view breakText = "*Break*";
constexpr std::string_view redoText = "Redo from start";
constexpr std::string_view entryMark = "? ";

// The message a refusal shows before "Redo from start", if any.
std::string_view refusalMessage(EntryRefusal refusal) {
    switch (refusal) {
        case EntryRefusal::overflow:
            return "Overflow";
        case EntryRefusal::typeMismatch:
            return "Type mismatch";
        case EntryRefusal::none:
        case EntryRefusal::redo:
            break;
    }
    return {};
}

}  // namespace

Console::Console(Devices& devices, ValueLists lists) : devices_(devices), lists_(std::move(lists)) {
    screen_.setOperationHook([this] { checkInterrupts(); });
}

void Console::checkInterrupts() {
    if (breaking_) return;
    if (devices_.takeBreak()) userBreak();
    if (!devices_.takePause()) return;
    // Paused until any key, which is dropped; a break still ends the pause.
    for (;;) {
        if (devices_.takeBreak()) userBreak();
        if (!devices_.takeKey().empty()) return;
        idle();
    }
}

void Console::userBreak() {
    devices_.discardKeys();
    screen_.hideCursor();
    // Printing runs the operation hook again; it must not notice a second break meanwhile.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{breaking_};
    breaking_ = true;
    // Shown where the cursor stands, by the character rule: no fit check and no line end, so
    // the screen does not scroll under it.
    for (const char c : breakText) {
        screen_.putCharacter(static_cast<std::uint8_t>(c));
    }
    throw UserBreak{};
}

std::string Console::pollKey() {
    checkInterrupts();
    return devices_.takeKey();
}

void Console::idle() {
    devices_.idle(screen_);
}

float Console::enterNumber(std::string_view prompt) {
    for (;;) {
        const NumberEntry entry = convertNumberEntry(readEntryLine(prompt));
        if (entry.refusal == EntryRefusal::none) return entry.value;
        refuseEntry(entry.refusal);
    }
}

std::string Console::enterText(std::string_view prompt) {
    for (;;) {
        if (auto text = convertTextEntry(readEntryLine(prompt))) return std::move(*text);
        refuseEntry(EntryRefusal::redo);
    }
}

void Console::writeCharacters(std::string_view text) {
    for (const char c : text) screen_.putCharacter(static_cast<std::uint8_t>(c));
}

std::string Console::readEntryLine(std::string_view prompt) {
    writeCharacters(prompt);
    writeCharacters(entryMark);
    std::string line = LineEditor(*this).edit();
    screen_.lineFeed();
    return line;
}

void Console::refuseEntry(EntryRefusal refusal) {
    const std::string_view message = refusalMessage(refusal);
    if (!message.empty()) {
        screen_.lineFeed();
        writeCharacters(message);
    }
    screen_.lineFeed();
    writeCharacters(redoText);
    screen_.lineFeed();
}

}  // namespace vk
