/*
 * Turns script text into events one at a time, pulling bytes only when the next event needs them.
 * Bytes gather in a buffer, are decoded to characters that carry their line and column, and pass
 * through a one-character lookahead to next(), which types plain characters and sends braced text
 * to BraceReader. One braced command can make several events, so results go through a queue that
 * next() empties before it reads on. Errors in the script's text are thrown as ScriptError at the
 * place they concern, after the earlier events have been handed out.
 */
#include "platform/script/script_parser.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "console/characters.hpp"
#include "console/cp437.hpp"
#include "console/key_names.hpp"
#include "console/scan_codes.hpp"
#include "console/visible_text.hpp"
#include "platform/script/script_runner.hpp"

namespace vk {

namespace {

ScriptEvent keyEvent(std::string key) {
    ScriptEvent event;
    event.key = std::move(key);
    return event;
}

ScriptEvent kindEvent(ScriptEventKind kind) {
    ScriptEvent event;
    event.kind = kind;
    return event;
}

// An extended key is two characters, a zero and then the scan code. The braced list gives the
// string its length, so the leading zero does not cut it short.
std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

constexpr int rowCount = 25;
constexpr int columnCount = 80;

// One bit for each button, in the layout ScriptEvent::press uses; 0 there means no button is
// pressed.
enum Button { left = 1, right = 2, middle = 4 };

[[noreturn]] void fail(int line, int column, std::string_view message) {
    throw ScriptError("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                      std::string(message));
}

// The script's own text in a message, cut to a readable length, its controls made visible.
std::string echo(std::string_view text) {
    constexpr std::size_t shown = 40;
    if (text.size() <= shown) return visibleText(text);
    return visibleText(text.substr(0, shown)) + "...";
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a signed char above 127 would give.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Whether `name` is `lower` but for the case of its letters.
bool sameButForCase(std::string_view name, std::string_view lower) {
    return name.size() == lower.size() &&
           std::equal(name.begin(), name.end(), lower.begin(), [](unsigned char a, char b) {
               return static_cast<char>(std::tolower(a)) == b;
           });
}

std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ') ++end;
        // Spaces at the end of the text leave an empty range here, which must not become a word.
        if (end > i) words.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

// The key a {NAME} types, if NAME is a key name.
std::optional<ScriptEvent> namedKeyEvent(std::string_view name) {
    // Names are tried in order: the two special events, the table, then the ctrl and alt letter
    // forms. A table entry therefore wins over a letter form of the same spelling.
    const std::string lower = lowerCase(name);
    if (lower == "break") return kindEvent(ScriptEventKind::userBreak);
    if (lower == "pause") return kindEvent(ScriptEventKind::pause);
    for (const KeyName& named : keyNames) {
        if (sameButForCase(named.name, lower)) {
            return keyEvent(named.isExtended ? extended(named.code)
                                             : std::string(1, static_cast<char>(named.code)));
        }
    }
    // Matches six characters such as "ctrl+c", with '+' at index 4 and the letter at index 5. The
    // control code is the letter's place in the alphabet: 'c' - 'a' + 1 is 3.
    const bool letterAfterPrefix =
        lower.size() == 6 && lower[5] >= 'a' && lower[5] <= 'z' && lower[4] == '+';
    if (letterAfterPrefix && lower.starts_with("ctrl")) {
        return keyEvent(std::string(1, static_cast<char>(lower[5] - 'a' + 1)));
    }
    if (lower.size() == 5 && lower.starts_with("alt+") && lower[4] >= 'a' && lower[4] <= 'z') {
        return keyEvent(extended(scanCodes::altLetters[static_cast<std::size_t>(lower[4] - 'a')]));
    }
    return std::nullopt;
}

class BraceReader {
  public:
    BraceReader(int line, int column, std::string_view text)
        : openLine_(line), openColumn_(column), text_(text) {}

    std::vector<ScriptEvent> events() {
        const std::vector<std::string> words = splitWords(text_);
        if (words.empty()) fail(openLine_, openColumn_, "empty {}");
        const std::string command = lowerCase(words[0]);
        const std::vector<std::string> args(words.begin() + 1, words.end());
        if (command == "click") {
            const auto [at, button] = place(args, "{Click R C [left|right|middle]}");
            // The press carries the position and the release has none, so the button is let go
            // where the press left the pointer.
            return {pointer(at, button, false), pointer(std::nullopt, 0, true)};
        }
        if (command == "press") {
            const auto [at, button] = place(args, "{Press R C [left|right|middle]}");
            return {pointer(at, button, false)};
        }
        if (command == "release") {
            if (!args.empty()) fail(openLine_, openColumn_, "{Release} takes nothing");
            return {pointer(std::nullopt, 0, true)};
        }
        if (command == "move") {
            if (args.size() != 2) fail(openLine_, openColumn_, "expected {Move R C}");
            return {pointer(position(args[0], args[1]), 0, false)};
        }
        if (command == "shot") return {shot(args)};
        // Key names take no arguments, so {Pause 2} falls through to the unknown name error.
        if (args.empty()) {
            if (auto key = namedKeyEvent(words[0])) return {*key};
        }
        fail(openLine_, openColumn_, "unknown key name {" + echo(text_) + "}");
    }

  private:
    static ScriptEvent pointer(std::optional<TextPosition> at, int press, bool release) {
        ScriptEvent event = kindEvent(ScriptEventKind::pointer);
        event.moveTo = at;
        event.press = press;
        event.release = release;
        return event;
    }

    // Accepts a whole decimal word from 1 to `last`. For "12x" from_chars stops at the x, so `end`
    // is short of the word's end; a number too big for int sets `error`; "0" parses but is below
    // 1. All three give the same message.
    int number(const std::string& word, int last, std::string_view what) const {
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc{} || end != word.data() + word.size() || value < 1 || value > last) {
            fail(openLine_, openColumn_,
                 std::string(what) + " must be 1 to " + std::to_string(last) + ", not " +
                     echo(word));
        }
        return value;
    }

    TextPosition position(const std::string& row, const std::string& column) const {
        return {number(row, rowCount, "row"), number(column, columnCount, "column")};
    }

    std::pair<TextPosition, int> place(const std::vector<std::string>& args,
                                       std::string_view form) const {
        if (args.size() != 2 && args.size() != 3) {
            fail(openLine_, openColumn_, "expected " + std::string(form));
        }
        int button = left;
        if (args.size() == 3) {
            const std::string name = lowerCase(args[2]);
            if (name == "left") {
                button = left;
            } else if (name == "right") {
                button = right;
            } else if (name == "middle") {
                button = middle;
            } else {
                fail(openLine_, openColumn_, "unknown button " + echo(args[2]));
            }
        }
        return {position(args[0], args[1]), button};
    }

    ScriptEvent shot(const std::vector<std::string>& args) const {
        if (args.size() != 1) fail(openLine_, openColumn_, "expected {Shot NAME}");
        const std::string& name = args[0];
        // args come from splitWords, which yields no empty words, so a name has at least one
        // character here.
        const bool valid = std::all_of(name.begin(), name.end(), [](char c) {
            return isLetter(c) || isDigit(c) || c == '-' || c == '_' || c == '.';
        });
        if (!valid) {
            fail(openLine_, openColumn_,
                 "a shot name is letters, digits, '-', '_' and '.', not " + echo(name));
        }
        ScriptEvent event = kindEvent(ScriptEventKind::shot);
        event.shotName = name;
        return event;
    }

    int openLine_;
    int openColumn_;
    // A view, not a copy: the text must outlive the reader. readBrace keeps it in a local string
    // during the call.
    std::string_view text_;
};

// ASCII characters are typed as they are and others as their code page 437 byte. Code 0 is refused
// on both paths, since a zero is what begins the text of an extended key.
ScriptEvent typed(char32_t character, int line, int column) {
    if (character == 0) fail(line, column, "character 0 cannot be typed");
    if (character < 0x80) return keyEvent(std::string(1, static_cast<char>(character)));
    const std::optional<std::uint8_t> code = unicodeToCp437(character);
    if (!code || *code == 0) fail(line, column, "character has no code page 437 code");
    return keyEvent(std::string(1, static_cast<char>(*code)));
}

}  // namespace

KeyScriptReader::KeyScriptReader(ScriptBytes bytes) : bytes_(std::move(bytes)) {}

// The whole script is already in the buffer and `ended_` is set, so haveBytes never calls the
// empty `bytes_`. `end_` is declared after `buffer_` and so is set from the moved-in text.
KeyScriptReader::KeyScriptReader(std::string script)
    : buffer_(std::move(script)), end_(buffer_.size()), ended_(true) {}

// Loops because one read may return fewer bytes than asked for. With 2 bytes of a 3-byte character
// left, they move to the front and up to 65534 more are read behind them. Returns false only when
// the script ends before `count` bytes are there.
bool KeyScriptReader::haveBytes(std::size_t count) {
    constexpr std::size_t chunk = 64 * 1024;
    while (end_ - position_ < count && !ended_) {
        // What is left is less than one character: it moves to the front.
        std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
        end_ -= position_;
        position_ = 0;
        if (buffer_.size() < chunk) buffer_.resize(chunk);
        // Fewer than `count` bytes are held here, so there is room left in the chunk and a result
        // of 0 means the end of the script, not a full buffer.
        const std::size_t got = bytes_(buffer_.data() + end_, chunk - end_);
        end_ += got;
        ended_ = got == 0;
    }
    return end_ - position_ >= count;
}

std::optional<KeyScriptReader::Character> KeyScriptReader::decodeCharacter() {
    if (!haveBytes(1)) return std::nullopt;
    const std::size_t length = utf8SequenceLength(static_cast<unsigned char>(buffer_[position_]));
    // A sequence cut off by the end of the script fails here just like a bad first byte.
    if (length == 0 || !haveBytes(length)) fail(line_, column_, "not UTF-8");
    const std::optional<char32_t> decoded =
        decodeUtf8(std::string_view(buffer_).substr(position_, length));
    if (!decoded) fail(line_, column_, "not UTF-8");
    const char32_t code = *decoded;
    // The position is copied before the counters advance, so it names this character. Columns
    // count characters, not bytes: a two-byte character moves the column by one.
    const Character character{code, line_, column_};
    position_ += length;
    if (code == U'\n') {
        ++line_;
        column_ = 1;
    } else {
        ++column_;
    }
    return character;
}

std::optional<KeyScriptReader::Character> KeyScriptReader::peekCharacter() {
    // At the end of the script `peeked_` stays empty and each further peek asks again; `ended_`
    // keeps that from reading any more bytes.
    if (!peeked_) peeked_ = decodeCharacter();
    return peeked_;
}

std::optional<KeyScriptReader::Character> KeyScriptReader::takeCharacter() {
    std::optional<Character> character = peekCharacter();
    peeked_.reset();
    return character;
}

// Called once the opening brace is taken. Text past the limit is dropped but still read up to its
// '}', which bounds the memory and lets the message point at the opening brace.
void KeyScriptReader::readBrace(const Character& open) {
    std::string inside;
    bool tooLong = false;
    for (;;) {
        const std::optional<Character> c = takeCharacter();
        if (!c) fail(open.line, open.column, "'{' without its '}'");
        if (c->code == U'}') break;
        // Refusing everything from 0x80 up keeps the cast to char below exact.
        if (c->code == U'{' || c->code == U'\n' || c->code == U'\r' || c->code >= 0x80) {
            fail(c->line, c->column, "unexpected character inside {...}");
        }
        if (inside.size() < maxBraceText) {
            inside.push_back(static_cast<char>(c->code));
        } else {
            tooLong = true;
        }
    }
    if (tooLong) {
        fail(open.line, open.column,
             "{...} longer than " + std::to_string(maxBraceText) + " characters: {" + echo(inside) +
                 "}");
    }
    // events() returns its vector by value, so the loop can outlive the temporary reader. The
    // vector is complete before anything is queued, so a failing command queues nothing.
    for (ScriptEvent& event : BraceReader(open.line, open.column, inside).events()) {
        pending_.push_back(std::move(event));
    }
}

std::optional<ScriptEvent> KeyScriptReader::next() {
    // Loops because a carriage return queues nothing: "\r\n" gives a single "\r" key, the same as
    // "\n" alone.
    while (pending_.empty()) {
        const std::optional<Character> c = takeCharacter();
        if (!c) return std::nullopt;
        switch (c->code) {
            case U'\r':
                break;
            case U'\n':
                pending_.push_back(keyEvent("\r"));
                break;
            case U'}': {
                const std::optional<Character> after = peekCharacter();
                if (!after || after->code != U'}') {
                    fail(c->line, c->column, "a lone '}' (type }} for a brace)");
                }
                takeCharacter();
                pending_.push_back(keyEvent("}"));
                break;
            }
            case U'{': {
                // Doubling is decided by the very next character, so "{{Enter}" types '{' and the
                // five letters and then fails at the lone '}'. On a live input this peek waits for
                // that character to arrive.
                const std::optional<Character> after = peekCharacter();
                if (after && after->code == U'{') {
                    takeCharacter();
                    pending_.push_back(keyEvent("{"));
                } else {
                    readBrace(*c);
                }
                break;
            }
            default:
                pending_.push_back(typed(c->code, c->line, c->column));
                break;
        }
    }
    ScriptEvent event = std::move(pending_.front());
    pending_.pop_front();
    return event;
}

std::vector<ScriptEvent> parseKeyScript(std::string_view script) {
    KeyScriptReader reader{std::string(script)};
    std::vector<ScriptEvent> events;
    while (std::optional<ScriptEvent> event = reader.next()) events.push_back(std::move(*event));
    return events;
}

}  // namespace vk
