#include "platform/script/script_parser.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "console/characters.hpp"
#include "console/cp437.hpp"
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

std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

struct NamedKey {
    std::string_view name;  // lower case
    int code;               // ordinary key code, or scan code when `isExtended`
    bool isExtended;
};

constexpr std::array<NamedKey, 30> namedKeys = {{
    {"enter", 13, false},      {"esc", 27, false},      {"bksp", 8, false},
    {"tab", 9, false},         {"del", 83, true},       {"ins", 82, true},
    {"home", 71, true},        {"end", 79, true},       {"left", 75, true},
    {"right", 77, true},       {"up", 72, true},        {"down", 80, true},
    {"pgup", 73, true},        {"pgdn", 81, true},      {"f1", 59, true},
    {"f2", 60, true},          {"f3", 61, true},        {"f4", 62, true},
    {"f5", 63, true},          {"f6", 64, true},        {"f7", 65, true},
    {"f8", 66, true},          {"f9", 67, true},        {"f10", 68, true},
    {"f11", 133, true},        {"f12", 134, true},      {"ctrl+left", 115, true},
    {"ctrl+right", 116, true}, {"ctrl+end", 117, true}, {"ctrl+home", 119, true},
}};

// Scan codes of Alt with the letters A to Z.
constexpr std::array<int, 26> altLetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                    36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                    31, 20, 22, 47, 17, 45, 21, 44};

constexpr int rowCount = 25;
constexpr int columnCount = 80;

enum Button { left = 1, right = 2, middle = 4 };

struct Character {
    char32_t code;
    int line;
    int column;
};

[[noreturn]] void fail(int line, int column, std::string_view message) {
    throw ScriptError("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                      std::string(message));
}

std::vector<Character> decodeUtf8(std::string_view text) {
    std::vector<Character> characters;
    int line = 1;
    int column = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            code = lead & 0x07;
        } else {
            fail(line, column, "not UTF-8");
        }
        if (i + static_cast<std::size_t>(length) > text.size()) fail(line, column, "not UTF-8");
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) fail(line, column, "not UTF-8");
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            fail(line, column, "not UTF-8");
        }
        characters.push_back({code, line, column});
        i += static_cast<std::size_t>(length);
        if (code == U'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return characters;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ') ++end;
        if (end > i) words.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

// The key a {NAME} types, if NAME is a key name.
std::optional<ScriptEvent> namedKeyEvent(std::string_view name) {
    const std::string lower = lowerCase(name);
    if (lower == "break") return kindEvent(ScriptEventKind::userBreak);
    if (lower == "pause") return kindEvent(ScriptEventKind::pause);
    for (const NamedKey& named : namedKeys) {
        if (named.name == lower) {
            return keyEvent(named.isExtended ? extended(named.code)
                                             : std::string(1, static_cast<char>(named.code)));
        }
    }
    const bool letterAfterPrefix =
        lower.size() == 6 && lower[5] >= 'a' && lower[5] <= 'z' && lower[4] == '+';
    if (letterAfterPrefix && lower.starts_with("ctrl")) {
        return keyEvent(std::string(1, static_cast<char>(lower[5] - 'a' + 1)));
    }
    if (lower.size() == 5 && lower.starts_with("alt+") && lower[4] >= 'a' && lower[4] <= 'z') {
        return keyEvent(extended(altLetterScanCodes[static_cast<std::size_t>(lower[4] - 'a')]));
    }
    return std::nullopt;
}

class BraceReader {
  public:
    BraceReader(const Character& open, std::string_view text) : open_(open), text_(text) {}

    std::vector<ScriptEvent> events() {
        const std::vector<std::string> words = splitWords(text_);
        if (words.empty()) fail(open_.line, open_.column, "empty {}");
        const std::string command = lowerCase(words[0]);
        const std::vector<std::string> args(words.begin() + 1, words.end());
        if (command == "click") {
            const auto [at, button] = place(args, "{Click R C [left|right|middle]}");
            return {pointer(at, button, false), pointer(std::nullopt, 0, true)};
        }
        if (command == "press") {
            const auto [at, button] = place(args, "{Press R C [left|right|middle]}");
            return {pointer(at, button, false)};
        }
        if (command == "release") {
            if (!args.empty()) fail(open_.line, open_.column, "{Release} takes nothing");
            return {pointer(std::nullopt, 0, true)};
        }
        if (command == "move") {
            if (args.size() != 2) fail(open_.line, open_.column, "expected {Move R C}");
            return {pointer(position(args[0], args[1]), 0, false)};
        }
        if (command == "shot") return {shot(args)};
        if (args.empty()) {
            if (auto key = namedKeyEvent(words[0])) return {*key};
        }
        fail(open_.line, open_.column, "unknown key name {" + std::string(text_) + "}");
    }

  private:
    static ScriptEvent pointer(std::optional<TextPosition> at, int press, bool release) {
        ScriptEvent event = kindEvent(ScriptEventKind::pointer);
        event.moveTo = at;
        event.press = press;
        event.release = release;
        return event;
    }

    int number(const std::string& word, int last, std::string_view what) const {
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc{} || end != word.data() + word.size() || value < 1 || value > last) {
            fail(open_.line, open_.column,
                 std::string(what) + " must be 1 to " + std::to_string(last) + ", not " + word);
        }
        return value;
    }

    TextPosition position(const std::string& row, const std::string& column) const {
        return {number(row, rowCount, "row"), number(column, columnCount, "column")};
    }

    std::pair<TextPosition, int> place(const std::vector<std::string>& args,
                                       std::string_view form) const {
        if (args.size() != 2 && args.size() != 3) {
            fail(open_.line, open_.column, "expected " + std::string(form));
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
                fail(open_.line, open_.column, "unknown button " + args[2]);
            }
        }
        return {position(args[0], args[1]), button};
    }

    ScriptEvent shot(const std::vector<std::string>& args) const {
        if (args.size() != 1) fail(open_.line, open_.column, "expected {Shot NAME}");
        const std::string& name = args[0];
        const bool valid = std::all_of(name.begin(), name.end(), [](char c) {
            return isLetter(c) || isDigit(c) || c == '-' || c == '_' || c == '.';
        });
        if (!valid) {
            fail(open_.line, open_.column,
                 "a shot name is letters, digits, '-', '_' and '.', not " + name);
        }
        ScriptEvent event = kindEvent(ScriptEventKind::shot);
        event.shotName = name;
        return event;
    }

    Character open_;
    std::string_view text_;
};

ScriptEvent typed(const Character& character) {
    if (character.code == 0) fail(character.line, character.column, "character 0 cannot be typed");
    if (character.code < 0x80) return keyEvent(std::string(1, static_cast<char>(character.code)));
    const std::optional<std::uint8_t> code = unicodeToCp437(character.code);
    if (!code || *code == 0) {
        fail(character.line, character.column, "character has no code page 437 code");
    }
    return keyEvent(std::string(1, static_cast<char>(*code)));
}

}  // namespace

std::vector<ScriptEvent> parseKeyScript(std::string_view script) {
    const std::vector<Character> characters = decodeUtf8(script);
    std::vector<ScriptEvent> events;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Character& c = characters[i];
        const bool doubled = i + 1 < characters.size() && characters[i + 1].code == c.code;
        switch (c.code) {
            case U'\r':
                break;
            case U'\n':
                events.push_back(keyEvent("\r"));
                break;
            case U'}':
                if (!doubled) fail(c.line, c.column, "a lone '}' (type }} for a brace)");
                events.push_back(keyEvent("}"));
                ++i;
                break;
            case U'{': {
                if (doubled) {
                    events.push_back(keyEvent("{"));
                    ++i;
                    break;
                }
                std::string inside;
                std::size_t close = i + 1;
                for (; close < characters.size(); ++close) {
                    const char32_t code = characters[close].code;
                    if (code == U'}') break;
                    if (code == U'{' || code == U'\n' || code == U'\r' || code >= 0x80) {
                        fail(characters[close].line, characters[close].column,
                             "unexpected character inside {...}");
                    }
                    inside.push_back(static_cast<char>(code));
                }
                if (close == characters.size()) fail(c.line, c.column, "'{' without its '}'");
                for (ScriptEvent& event : BraceReader(c, inside).events()) {
                    events.push_back(std::move(event));
                }
                i = close;
                break;
            }
            default:
                events.push_back(typed(c));
                break;
        }
    }
    return events;
}

}  // namespace vk
