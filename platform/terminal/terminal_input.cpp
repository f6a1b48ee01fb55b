#include "platform/terminal/terminal_input.hpp"

#include <string>

#define NCURSES_NOMACROS
#include <curses.h>

namespace vk {

namespace {

constexpr int firstDefinedKey = 2000;  // above every code ncurses gives out itself

std::string capability(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    return s;
}

struct Sequence {
    const char* bytes;
    int keyCode;
};

// What terminals send for the plain keys in the other cursor-key mode, or in their rxvt and
// PuTTY forms: read them too, whatever terminfo says.
const Sequence alternateSequences[] = {
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
    {"\033[H", KEY_HOME},   {"\033[F", KEY_END},    {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
    {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},  {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033[Z", KEY_BTAB},
};

const DecodedInput escapeKey{DecodedInput::Kind::key, "\033"};

}  // namespace

std::vector<DecodedInput> readWaitingInput(const KeyDecoder& decoder) {
    std::vector<DecodedInput> inputs;
    bool escape = false;
    wint_t value = 0;
    int status = 0;
    while ((status = wget_wch(stdscr, &value)) != ERR) {
        if (status == KEY_CODE_YES) {
            if (escape) inputs.push_back(escapeKey);
            escape = false;
            inputs.push_back(decoder.decodeKeyCode(static_cast<int>(value)));
            continue;
        }
        const auto character = static_cast<char32_t>(value);
        if (escape) {
            escape = false;
            if (auto alt = decoder.decodeAlt(character)) {
                inputs.push_back({DecodedInput::Kind::key, std::move(*alt)});
                continue;
            }
            inputs.push_back(escapeKey);
        }
        if (character == 27) {
            escape = true;
            continue;
        }
        inputs.push_back(decoder.decodeCharacter(character));
    }
    if (escape) inputs.push_back(escapeKey);
    return inputs;
}

std::vector<std::pair<int, std::uint8_t>> findModifiedKeyCodes() {
    for (const Sequence& s : alternateSequences) {
        if (key_defined(s.bytes) == 0) define_key(s.bytes, s.keyCode);
    }
    std::vector<std::pair<int, std::uint8_t>> codes;
    int nextCode = firstDefinedKey;
    for (const ModifiedKey& k : modifiedKeys()) {
        std::string sequence = capability(k.capability);
        if (sequence.empty()) sequence = k.xtermSequence;
        int code = key_defined(sequence.c_str());
        if (code <= 0) {
            // Not known yet (0), or a prefix of another key (-1): give it a code of its own.
            if (code < 0) continue;
            code = nextCode++;
            if (define_key(sequence.c_str(), code) != OK) continue;
        }
        codes.emplace_back(code, k.scanCode);
    }
    return codes;
}

}  // namespace vk
