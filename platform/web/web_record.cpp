/*
 * Builds a key script from input as it happens. Keys, breaks, pauses and releases first write out
 * any pending pointer move and then append their own text, while a press carries its own position.
 * Moves are held back in moved_ and compared with written_, so a pointer crossing many cells costs
 * at most one {Move}. The first reason for giving up empties the script and is kept, after which
 * append ignores further text.
 */
#include "platform/web/web_record.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/cp437.hpp"
#include "console/key_names.hpp"
#include "console/scan_codes.hpp"

namespace vk {

namespace {

// Codes a script writes otherwise than by their names: Enter as a new line, braces doubled.
struct CodeText {
    std::uint8_t code;
    std::string_view text;
};
constexpr std::array<CodeText, 3> codeTexts = {{{'\r', "\n"}, {'{', "{{"}, {'}', "}}"}}};

// The script's name of a key, if it has one.
std::optional<std::string> namedKey(std::uint8_t code, bool isExtended) {
    for (const KeyName& named : keyNames) {
        if (named.code == code && named.isExtended == isExtended) {
            std::string text = "{";
            text += named.name;
            text += '}';
            return text;
        }
    }
    return std::nullopt;
}

std::string place(TextPosition cell) {
    return std::to_string(cell.row) + " " + std::to_string(cell.column);
}

// A key's text in a script, none when a script cannot type it.
std::optional<std::string> keyText(std::string_view key) {
    // Two codes starting with 0 are an extended key: its own name is tried first, then its place
    // in altLetters, where index 2 gives {Alt+C}.
    if (key.size() == 2 && key[0] == '\0') {
        const auto code = static_cast<std::uint8_t>(key[1]);
        if (std::optional<std::string> named = namedKey(code, true)) return named;
        const auto letter =
            std::find(scanCodes::altLetters.begin(), scanCodes::altLetters.end(), code);
        if (letter != scanCodes::altLetters.end()) {
            return "{Alt+" +
                   std::string(1,
                               static_cast<char>('A' + (letter - scanCodes::altLetters.begin()))) +
                   "}";
        }
        return std::nullopt;
    }
    if (key.size() != 1) return std::nullopt;
    const auto code = static_cast<std::uint8_t>(key[0]);
    // These are looked up before the names and the Ctrl range, so code 13 becomes a new line and
    // not {Ctrl+M}.
    for (const CodeText& written : codeTexts) {
        if (written.code == code) return std::string(written.text);
    }
    if (std::optional<std::string> named = namedKey(code, false)) return named;
    // Code 1 gives {Ctrl+A} and 26 gives {Ctrl+Z}, for codes not already written above.
    if (code >= 1 && code <= 26)
        return "{Ctrl+" + std::string(1, static_cast<char>('A' + code - 1)) + "}";
    if (code < 0x20) return std::nullopt;
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    std::string text;
    appendUtf8(text, cp437ToUnicode(code));
    return text;
}

}  // namespace

WebRecord::WebRecord(std::string start) : script_(std::move(start)) {
    // The starting script counts towards the limit, so a long one can rule out a link before any
    // input.
    if (script_.size() > linkLimit) drop(Link::tooLong);
}

void WebRecord::drop(Link why) {
    link_ = why;
    script_.clear();
}

void WebRecord::append(std::string_view text) {
    // Past the limit the script is kept no longer: the run can no longer be linked.
    if (link_ != Link::linkable) return;
    script_ += text;
    if (script_.size() > linkLimit) drop(Link::tooLong);
}

void WebRecord::writeMove() {
    // A pointer that wandered off and came back to the written cell adds nothing. After a move to
    // row 5, column 10, the key a is recorded as {Move 5 10}a.
    if (moved_ && moved_ != written_) append("{Move " + place(*moved_) + "}");
    if (moved_) written_ = moved_;
    moved_.reset();
}

void WebRecord::key(std::string_view key) {
    const std::optional<std::string> text = keyText(key);
    if (!text) {
        // A script already given up as too long keeps that reason.
        if (link_ == Link::linkable) drop(Link::keyNotTypeable);
        return;
    }
    writeMove();
    append(*text);
}

void WebRecord::userBreak() {
    writeMove();
    append("{Break}");
}

void WebRecord::pause() {
    writeMove();
    append("{Pause}");
}

void WebRecord::move(TextPosition cell) {
    moved_ = cell;
}

void WebRecord::press(TextPosition cell, int bit) {
    static constexpr std::array<std::string_view, 3> buttons = {"", " right", " middle"};
    const std::size_t button = bit == 1 ? 0 : bit == 2 ? 1 : bit == 4 ? 2 : buttons.size();
    if (button == buttons.size()) return;  // no button a script can press
    // The press names its cell, so a pending move would be redundant; recording the cell in
    // written_ also keeps a later move to it out of the script.
    moved_.reset();
    written_ = cell;
    append("{Press " + place(cell) + std::string(buttons[button]) + "}");
}

void WebRecord::release() {
    writeMove();
    append("{Release}");
}

WebRecord::Link WebRecord::link() const {
    // The pending move counts too, since script() would add it to the text.
    if (link_ == Link::linkable && script().size() > linkLimit) return Link::tooLong;
    return link_;
}

std::string WebRecord::script() const {
    if (link_ != Link::linkable) return {};
    if (moved_ && moved_ != written_) return script_ + "{Move " + place(*moved_) + "}";
    return script_;
}

}  // namespace vk
