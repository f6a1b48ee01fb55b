#include "platform/terminal/terminal_input.hpp"

#include <algorithm>
#include <array>
#include <string>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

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

constexpr char escape = '\033';
constexpr std::size_t longestAnswer = 4096;  // a longer string is taken for keys

const DecodedInput escapeKey{DecodedInput::Kind::key, "\033", {}};

// The length of the control sequence ESC [ parameters intermediates final at the start of
// bytes; 0 when it is not complete yet, npos when the bytes are no control sequence.
std::size_t controlSequenceLength(std::string_view bytes) {
    std::size_t i = 2;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3f) ++i;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2f) ++i;
    if (i == bytes.size()) return 0;
    if (bytes[i] >= 0x40 && bytes[i] <= 0x7e) return i + 1;
    return std::string_view::npos;
}

// Reports no key sends: private ones (CSI ? ... and CSI > ..., device attributes and modes)
// and the window reports (CSI ... t).
bool isAnswer(std::string_view sequence) {
    const char first = sequence.size() > 3 ? sequence[2] : '\0';
    return first == '?' || first == '>' || sequence.back() == 't';
}

// The length of the string ESC ] / ESC P / ESC _ ... ST (or BEL) at the start of bytes when it
// is an answer; 0 while it may still become one, npos when it is none.
std::size_t answerStringLength(std::string_view bytes) {
    if (bytes.size() < 3) return 0;
    const char kind = bytes[1];
    const char third = bytes[2];
    const bool digit = third >= '0' && third <= '9';
    const bool answer = (kind == ']' && digit) || (kind == '_' && third == 'G') ||
                        (kind == 'P' && (digit || third == '>' || third == '!'));
    if (!answer) return std::string_view::npos;
    for (std::size_t i = 3; i < bytes.size() && i < longestAnswer; ++i) {
        if (bytes[i] == '\a') return i + 1;
        if (bytes[i] != escape) continue;
        if (i + 1 == bytes.size()) return 0;
        return bytes[i + 1] == '\\' ? i + 2 : std::string_view::npos;
    }
    return bytes.size() < longestAnswer ? 0 : std::string_view::npos;
}

// Up to three numbers separated by ';'; false when anything else is there.
bool parseNumbers(std::string_view text, int (&numbers)[3]) {
    int count = 0;
    int value = 0;
    bool digits = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (value > 100000) return false;
            value = value * 10 + (c - '0');
            digits = true;
        } else if (c == ';' && digits && count < 2) {
            numbers[count++] = value;
            value = 0;
            digits = false;
        } else {
            return false;
        }
    }
    if (!digits || count != 2) return false;
    numbers[2] = value;
    return true;
}

constexpr std::array<mmask_t, 3> pressedBits = {BUTTON1_PRESSED, BUTTON2_PRESSED, BUTTON3_PRESSED};
constexpr std::array<mmask_t, 3> releasedBits = {BUTTON1_RELEASED, BUTTON2_RELEASED,
                                                 BUTTON3_RELEASED};
constexpr int motionFlag = 32;
constexpr int wheelFlag = 64;

// The events of a button code (the low two bits the button, 3 for none), as ncurses has them.
mmask_t mouseEvents(int code, bool released, bool releaseNamesNoButton) {
    const int button = code & 3;
    if (code & wheelFlag) {
        if (released) return 0;
        return button == 0 ? BUTTON4_PRESSED : button == 1 ? BUTTON5_PRESSED : 0;
    }
    if (code & motionFlag) return REPORT_MOUSE_POSITION;
    if (button == 3) {
        // The X10 form tells a release but not of which button.
        return releaseNamesNoButton ? (releasedBits[0] | releasedBits[1] | releasedBits[2]) : 0;
    }
    return released ? releasedBits[button] : pressedBits[button];
}

DecodedInput mouse(int column, int row, mmask_t events) {
    DecodedInput input{DecodedInput::Kind::mouse, {}, {}};
    input.mouse = {column, row, static_cast<std::uint64_t>(events)};
    return input;
}

}  // namespace

InputDecoder::InputDecoder(KeyDecoder decoder, std::vector<KeySequence> sequences)
    : decoder_(std::move(decoder)) {
    for (KeySequence& s : sequences) {
        if (s.bytes.size() > 1 && s.bytes[0] == escape) sequences_.push_back(std::move(s));
    }
}

void InputDecoder::feed(std::string_view bytes) {
    pending_.append(bytes);
}

std::vector<DecodedInput> InputDecoder::take(bool flush) {
    std::vector<DecodedInput> out;
    held_ = Held::nothing;
    std::size_t used = 0;
    while (used < pending_.size()) {
        const std::size_t n = decodeOne(std::string_view(pending_).substr(used), flush, out);
        if (n == 0) break;
        used += n;
    }
    pending_.erase(0, used);
    return out;
}

std::size_t InputDecoder::decodeOne(std::string_view bytes, bool flush,
                                    std::vector<DecodedInput>& out) {
    if (bytes[0] == escape) return decodeEscape(bytes, flush, out);
    return decodeCharacter(bytes, flush, out);
}

std::size_t InputDecoder::decodeEscape(std::string_view bytes, bool flush,
                                       std::vector<DecodedInput>& out) {
    const auto hold = [this, flush](Held what) {
        if (!flush) held_ = what;
        return !flush;
    };
    if (bytes.size() == 1) {
        if (hold(Held::sequence)) return 0;
        out.push_back(escapeKey);
        return 1;
    }
    // The longest key sequence the bytes start with, and whether more bytes may make a longer.
    const KeySequence* match = nullptr;
    bool longerPossible = false;
    for (const KeySequence& s : sequences_) {
        if (bytes.starts_with(s.bytes)) {
            if (match == nullptr || s.bytes.size() > match->bytes.size()) match = &s;
        } else if (s.bytes.size() > bytes.size() && std::string_view(s.bytes).starts_with(bytes)) {
            longerPossible = true;
        }
    }
    const char second = bytes[1];
    if (second == '[') {
        const std::size_t length = controlSequenceLength(bytes);
        // Some keys end in an intermediate byte (rxvt's Shift+Home, ESC [ 7 $).
        if (length == 0 && (match == nullptr || longerPossible) && hold(Held::sequence)) return 0;
        if (length != 0 && length != std::string_view::npos) {
            const std::string_view sequence = bytes.substr(0, length);
            const std::string_view parameters = sequence.substr(2, length - 3);
            const char final = sequence.back();
            int numbers[3] = {};
            if (isAnswer(sequence)) {
                out.push_back({DecodedInput::Kind::answer, std::string(sequence), {}});
                return length;
            }
            if ((final == 'M' || final == 'm') && !parameters.empty() && parameters[0] == '<' &&
                parseNumbers(parameters.substr(1), numbers)) {
                out.push_back(mouse(numbers[1] - 1, numbers[2] - 1,
                                    mouseEvents(numbers[0], final == 'm', false)));
                return length;
            }
            if (sequence == "\033[M") {
                if (bytes.size() < 6 && hold(Held::sequence)) return 0;
                if (bytes.size() >= 6) {
                    const auto byte = [&bytes](std::size_t i) {
                        return static_cast<int>(static_cast<unsigned char>(bytes[i]));
                    };
                    out.push_back(
                        mouse(byte(4) - 33, byte(5) - 33, mouseEvents(byte(3) - 32, false, true)));
                    return 6;
                }
            }
        }
    } else if (second == ']' || second == '_' || second == 'P') {
        const std::size_t length = answerStringLength(bytes);
        if (length == 0 && hold(bytes.size() < 3 ? Held::sequence : Held::answer)) return 0;
        if (length != 0 && length != std::string_view::npos) {
            out.push_back({DecodedInput::Kind::answer, std::string(bytes.substr(0, length)), {}});
            return length;
        }
    }
    if (longerPossible && hold(Held::sequence)) return 0;
    if (match != nullptr) {
        out.push_back(decoder_.decodeKeyCode(match->keyCode));
        return match->bytes.size();
    }
    if (auto alt = decoder_.decodeAlt(static_cast<unsigned char>(second))) {
        out.push_back({DecodedInput::Kind::key, std::move(*alt), {}});
        return 2;
    }
    out.push_back(escapeKey);
    return 1;
}

std::size_t InputDecoder::decodeCharacter(std::string_view bytes, bool flush,
                                          std::vector<DecodedInput>& out) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        out.push_back(decoder_.decodeCharacter(lead));
        return 1;
    }
    const std::size_t length = lead >= 0xf8   ? 0
                               : lead >= 0xf0 ? 4
                               : lead >= 0xe0 ? 3
                               : lead >= 0xc0 ? 2
                                              : 0;
    if (length == 0) return 1;  // not the start of a character: dropped
    if (bytes.size() < length) {
        if (flush) return bytes.size();
        held_ = Held::sequence;
        return 0;
    }
    char32_t character = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xc0) != 0x80) return i;  // broken off: the bytes so far are dropped
        character = (character << 6) | (next & 0x3f);
    }
    out.push_back(decoder_.decodeCharacter(character));
    return length;
}

std::vector<KeySequence> findKeySequences() {
    std::vector<KeySequence> sequences;
    const auto add = [&sequences](const std::string& bytes) {
        if (bytes.size() < 2 || bytes[0] != escape) return;
        const int code = key_defined(bytes.c_str());
        if (code > 0 && code != KEY_MOUSE) sequences.push_back({bytes, code});
    };
    for (int i = 0; strnames[i] != nullptr; ++i) {
        if (strnames[i][0] == 'k') add(capability(strnames[i]));
    }
    for (const Sequence& s : alternateSequences) add(s.bytes);
    for (const ModifiedKey& k : modifiedKeys()) {
        const std::string fromTerminfo = capability(k.capability);
        add(fromTerminfo.empty() ? std::string(k.xtermSequence) : fromTerminfo);
    }
    std::sort(sequences.begin(), sequences.end(),
              [](const KeySequence& a, const KeySequence& b) { return a.bytes < b.bytes; });
    sequences.erase(
        std::unique(sequences.begin(), sequences.end(),
                    [](const KeySequence& a, const KeySequence& b) { return a.bytes == b.bytes; }),
        sequences.end());
    return sequences;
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
