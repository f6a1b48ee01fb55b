/*
 * Turns the raw bytes a terminal sends into keys, mouse reports and answers to queries. Bytes
 * collect in pending_ through feed, and take decodes them from the front, one item at a time. A
 * decoding step that returns 0 finds its bytes incomplete: they stay for the next call, and held_
 * tells the caller what is awaited and so how long to wait. When nothing more comes, take with
 * flush set settles them as they stand. findKeys supplies the key sequences matched here and the
 * codes of the modified keys; it reads terminfo, so the terminal must be set up first.
 */
#include "platform/terminal/terminal_input.hpp"

#include <array>
#include <string>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace vk {

namespace {

constexpr int firstDefinedKey = 2000;  // the modified keys: above every code of ncurses

// What terminfo gives for a string it cancels.
const char* const cancelled = reinterpret_cast<const char*>(-1);

// Both failure values of tigetstr, null and the pointer -1, become an empty string, so that
// callers need one test.
std::string capability(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == cancelled) return {};
    return s;
}

// For terminfo's own strings bytes may be null or cancelled; add in findKeys sorts those out.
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
    // The caller has already seen ESC [, so the scan starts behind it. For ESC [ 1 ; 5 A it stops
    // at the A, index 5, and the length is 6.
    std::size_t i = 2;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3f) ++i;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2f) ++i;
    if (i == bytes.size()) return 0;
    if (bytes[i] >= 0x40 && bytes[i] <= 0x7e) return i + 1;
    return std::string_view::npos;
}

// Reports that no key sends: the private ones (CSI ? ... and CSI > ..., device attributes and
// modes) and the window reports (CSI ... t).
bool isAnswer(std::string_view sequence) {
    // In a sequence of three bytes the third is the final byte, not a parameter. The '<' that
    // opens a mouse report is not looked for here, so those reports go on to the mouse branch.
    const char first = sequence.size() > 3 ? sequence[2] : '\0';
    return first == '?' || first == '>' || sequence.back() == 't';
}

// The length of the string ESC ] / ESC P / ESC _ ... ST (or BEL) at the start of bytes when it
// is an answer; 0 while it may still become one, npos when it is none.
std::size_t answerStringLength(std::string_view bytes) {
    // Two bytes such as ESC ] may also be Alt+] from the keyboard; the third byte decides.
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
        // This ESC may be the first half of ST, with its backslash still to come.
        if (i + 1 == bytes.size()) return 0;
        // Any other byte after ESC begins something new, so the string was broken off and is no
        // answer.
        return bytes[i + 1] == '\\' ? i + 2 : std::string_view::npos;
    }
    // Without the limit, a string that is never ended would hold back all later keys.
    return bytes.size() < longestAnswer ? 0 : std::string_view::npos;
}

// Up to three numbers separated by ';'; false when anything else is there.
bool parseNumbers(std::string_view text, int (&numbers)[3]) {
    // Succeeds for exactly three numbers: 0;10;5 does, while 0;10 and 0;;5 and 0;10;5; fail. After
    // a failure some of the numbers may already be written.
    int count = 0;
    int value = 0;
    bool digits = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // Tested before the multiplication, so value stays at or below 1000009 and cannot
            // overflow.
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

// Indexed by the low two bits of the button code. The value 3 would be out of range; mouseEvents
// returns before it gets here.
constexpr std::array<mmask_t, 3> pressedBits = {BUTTON1_PRESSED, BUTTON2_PRESSED, BUTTON3_PRESSED};
constexpr std::array<mmask_t, 3> releasedBits = {BUTTON1_RELEASED, BUTTON2_RELEASED,
                                                 BUTTON3_RELEASED};
constexpr int motionFlag = 32;
constexpr int wheelFlag = 64;

// The events of a button code (the low two bits the button, 3 for none), as ncurses has them.
mmask_t mouseEvents(int code, bool released, bool releaseNamesNoButton) {
    // The bits for Shift, Alt and Ctrl (4, 8 and 16) are ignored: code 16, Ctrl with the left
    // button, is a plain press of button 1.
    const int button = code & 3;
    if (code & wheelFlag) {
        if (released) return 0;
        // Codes 64 and 65 are the two wheel directions, which ncurses has as buttons 4 and 5; 66
        // and 67 give no event.
        return button == 0 ? BUTTON4_PRESSED : button == 1 ? BUTTON5_PRESSED : 0;
    }
    // Must come before the test for button 3: code 35, motion with no button held, would otherwise
    // count as a release.
    if (code & motionFlag) return REPORT_MOUSE_POSITION;
    if (button == 3) {
        // The X10 form tells a release but not of which button.
        return releaseNamesNoButton ? (releasedBits[0] | releasedBits[1] | releasedBits[2]) : 0;
    }
    return released ? releasedBits[button] : pressedBits[button];
}

// Column and row count from 0 here; the callers subtract the 1 from which terminals count.
DecodedInput mouse(int column, int row, mmask_t events) {
    DecodedInput input{DecodedInput::Kind::mouse, {}, {}};
    input.mouse = {column, row, static_cast<std::uint64_t>(events)};
    return input;
}

}  // namespace

InputDecoder::InputDecoder(KeyDecoder decoder, std::vector<KeySequence> sequences)
    : decoder_(std::move(decoder)) {
    // Sequences that do not start with ESC would not be found, since other lead bytes go to
    // decodeCharacter, and a lone ESC is handled apart. The order is kept, as it decides between
    // equal sequences.
    for (KeySequence& s : sequences) {
        if (s.bytes.size() > 1 && s.bytes[0] == escape) sequences_.push_back(std::move(s));
    }
}

// A read may end in the middle of a sequence, so nothing is decoded until take is called.
void InputDecoder::feed(std::string_view bytes) {
    pending_.append(bytes);
}

std::vector<DecodedInput> InputDecoder::take(bool flush) {
    std::vector<DecodedInput> out;
    held_ = Held::nothing;
    std::size_t used = 0;
    while (used < pending_.size()) {
        const std::size_t n = decodeOne(std::string_view(pending_).substr(used), flush, out);
        // With flush set no step returns 0, so the loop then empties pending_.
        if (n == 0) break;
        used += n;
    }
    // Erased once after the loop, because the views handed to decodeOne point into pending_.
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
    // Returns true when the caller should stop and wait. With flush set it returns false and
    // leaves held_ alone, so each test falls through to what the bytes mean without more to come.
    const auto hold = [this, flush](Held what) {
        if (!flush) held_ = what;
        return !flush;
    };
    // The Escape key and the start of a sequence look the same here; only the wait tells them
    // apart.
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
            // Strictly longer, so of two equal sequences the earlier in the table wins.
            if (match == nullptr || s.bytes.size() > match->bytes.size()) match = &s;
        } else if (s.bytes.size() > bytes.size() && std::string_view(s.bytes).starts_with(bytes)) {
            // With ESC O P in the table, ESC O alone sets this.
            longerPossible = true;
        }
    }
    const char second = bytes[1];
    if (second == '[') {
        const std::size_t length = controlSequenceLength(bytes);
        const bool complete = length != 0 && length != std::string_view::npos;
        // A key whose bytes end where a control sequence would go on is that key: rxvt's
        // Shift+Home, ESC [ 7 $, ends in an intermediate byte.
        const bool keyFirst =
            match != nullptr && !longerPossible && (!complete || match->bytes.size() <= length);
        // ESC [ 1 ; 5 is held here until its final byte arrives. When flushed, it falls through to
        // the key and Alt handling below.
        if (!keyFirst && length == 0 && hold(Held::sequence)) return 0;
        if (!keyFirst && complete) {
            const std::string_view sequence = bytes.substr(0, length);
            // Leaves out ESC, [ and the final byte: ESC [ < 0 ; 10 ; 5 M has length 10 and gives
            // the seven characters <0;10;5. A complete sequence has at least three bytes, so the
            // subtraction cannot wrap.
            const std::string_view parameters = sequence.substr(2, length - 3);
            const char final = sequence.back();
            int numbers[3] = {};
            if (isAnswer(sequence)) {
                out.push_back({DecodedInput::Kind::answer, std::string(sequence), {}});
                return length;
            }
            if ((final == 'M' || final == 'm') && !parameters.empty() && parameters[0] == '<' &&
                parseNumbers(parameters.substr(1), numbers)) {
                // The numbers are button, column and row: 0;10;5 is button 1 at column 9, row 4. A
                // final m is a release, and since the code still names the button, the last
                // argument is false.
                out.push_back(mouse(numbers[1] - 1, numbers[2] - 1,
                                    mouseEvents(numbers[0], final == 'm', false)));
                return length;
            }
            // In the X10 form the control sequence ends at the M and three raw bytes follow it,
            // six in all.
            if (sequence == "\033[M") {
                if (bytes.size() < 6 && hold(Held::sequence)) return 0;
                // Fewer than six bytes after a flush are no report and are read as keys below.
                if (bytes.size() >= 6) {
                    const auto byte = [&bytes](std::size_t i) {
                        // Through unsigned char, since bytes from 128 on (column 95 and beyond)
                        // would be negative where char is signed.
                        return static_cast<int>(static_cast<unsigned char>(bytes[i]));
                    };
                    // The button byte is offset by 32, the positions by 33: bytes 32, 42 and 37
                    // are a press of button 1 at column 9, row 4.
                    out.push_back(
                        mouse(byte(4) - 33, byte(5) - 33, mouseEvents(byte(3) - 32, false, true)));
                    return 6;
                }
            }
        }
    } else if (second == ']' || second == '_' || second == 'P') {
        const std::size_t length = answerStringLength(bytes);
        // With two bytes this may still be an Alt key, so the short wait for a key sequence
        // applies. From the third byte on an answer has begun, and its rest is given more time.
        if (length == 0 && hold(bytes.size() < 3 ? Held::sequence : Held::answer)) return 0;
        if (length != 0 && length != std::string_view::npos) {
            out.push_back({DecodedInput::Kind::answer, std::string(bytes.substr(0, length)), {}});
            return length;
        }
    }
    // Even a key that fits waits while a longer one is possible; otherwise the longer key would be
    // split into the short one and stray characters.
    if (longerPossible && hold(Held::sequence)) return 0;
    if (match != nullptr) {
        out.push_back(decoder_.decodeKeyCode(match->keyCode));
        // Just the key's own bytes are used up; what follows is decoded in the next round of take.
        return match->bytes.size();
    }
    // Terminals send Alt with a character as ESC and that character.
    if (auto alt = decoder_.decodeAlt(static_cast<unsigned char>(second))) {
        out.push_back({DecodedInput::Kind::key, std::move(*alt), {}});
        return 2;
    }
    // Nothing fits, so ESC counts as the Escape key and the next round reads the second byte
    // afresh.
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
    // The lead byte of UTF-8 tells the length. Continuation bytes (0x80 to 0xbf) and bytes from
    // 0xf8 on cannot start a character and give 0.
    const std::size_t length = lead >= 0xf8   ? 0
                               : lead >= 0xf0 ? 4
                               : lead >= 0xe0 ? 3
                               : lead >= 0xc0 ? 2
                                              : 0;
    if (length == 0) return 1;  // not the start of a character: dropped
    if (bytes.size() < length) {
        // The rest did not come, so the partial character is dropped without a key.
        if (flush) return bytes.size();
        held_ = Held::sequence;
        return 0;
    }
    // The mask keeps the lead byte's payload bits: for C3 A9 it is 0x1f and leaves 3, and the
    // second byte then makes it 0xe9.
    char32_t character = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        // The byte that broke it off is not used up, so an ESC there still starts its own key.
        if ((next & 0xc0) != 0x80) return i;  // broken off: the bytes so far are dropped
        character = (character << 6) | (next & 0x3f);
    }
    out.push_back(decoder_.decodeCharacter(character));
    return length;
}

KeyTable findKeys() {
    KeyTable table;
    const auto add = [&table](const char* bytes, int code) {
        // Single-byte keys are left out, as they are decoded as characters.
        if (bytes != nullptr && bytes != cancelled && bytes[0] == escape && bytes[1] != '\0') {
            table.sequences.push_back({bytes, code});
        }
    };
    // The terminal type's own keys first: on equal bytes the first is taken.
    if (cur_term != nullptr) {
        // The key_ names are macros of term.h that read through cur_term, hence the check for null
        // before this table.
        const Sequence own[] = {
            {key_up, KEY_UP},
            {key_down, KEY_DOWN},
            {key_left, KEY_LEFT},
            {key_right, KEY_RIGHT},
            {key_home, KEY_HOME},
            {key_end, KEY_END},
            {key_ic, KEY_IC},
            {key_dc, KEY_DC},
            {key_ppage, KEY_PPAGE},
            {key_npage, KEY_NPAGE},
            {key_btab, KEY_BTAB},
            {key_b2, KEY_B2},
            {key_a1, KEY_A1},
            {key_a3, KEY_A3},
            {key_c1, KEY_C1},
            {key_c3, KEY_C3},
            {key_sleft, KEY_SLEFT},
            {key_sright, KEY_SRIGHT},
            {key_sr, KEY_SR},
            {key_sf, KEY_SF},
            {key_shome, KEY_SHOME},
            {key_send, KEY_SEND},
            {key_sic, KEY_SIC},
            {key_sdc, KEY_SDC},
            {key_sprevious, KEY_SPREVIOUS},
            {key_snext, KEY_SNEXT},
            {key_find, KEY_FIND},
            {key_select, KEY_SELECT},
            {key_enter, KEY_ENTER},
            {key_backspace, KEY_BACKSPACE},
            {key_f1, KEY_F(1)},
            {key_f2, KEY_F(2)},
            {key_f3, KEY_F(3)},
            {key_f4, KEY_F(4)},
            {key_f5, KEY_F(5)},
            {key_f6, KEY_F(6)},
            {key_f7, KEY_F(7)},
            {key_f8, KEY_F(8)},
            {key_f9, KEY_F(9)},
            {key_f10, KEY_F(10)},
            {key_f11, KEY_F(11)},
            {key_f12, KEY_F(12)},
            {key_f13, KEY_F(13)},
            {key_f14, KEY_F(14)},
            {key_f15, KEY_F(15)},
            {key_f16, KEY_F(16)},
            {key_f17, KEY_F(17)},
            {key_f18, KEY_F(18)},
            {key_f19, KEY_F(19)},
            {key_f20, KEY_F(20)},
            {key_f21, KEY_F(21)},
            {key_f22, KEY_F(22)},
            {key_f23, KEY_F(23)},
            {key_f24, KEY_F(24)},
            {key_f25, KEY_F(25)},
            {key_f26, KEY_F(26)},
            {key_f27, KEY_F(27)},
            {key_f28, KEY_F(28)},
            {key_f29, KEY_F(29)},
            {key_f30, KEY_F(30)},
            {key_f31, KEY_F(31)},
            {key_f32, KEY_F(32)},
            {key_f33, KEY_F(33)},
            {key_f34, KEY_F(34)},
            {key_f35, KEY_F(35)},
            {key_f36, KEY_F(36)},
            {key_f37, KEY_F(37)},
            {key_f38, KEY_F(38)},
            {key_f39, KEY_F(39)},
            {key_f40, KEY_F(40)},
            {key_f41, KEY_F(41)},
            {key_f42, KEY_F(42)},
            {key_f43, KEY_F(43)},
            {key_f44, KEY_F(44)},
            {key_f45, KEY_F(45)},
            {key_f46, KEY_F(46)},
            {key_f47, KEY_F(47)},
            {key_f48, KEY_F(48)},
            {key_f49, KEY_F(49)},
            {key_f50, KEY_F(50)},
            {key_f51, KEY_F(51)},
            {key_f52, KEY_F(52)},
            {key_f53, KEY_F(53)},
            {key_f54, KEY_F(54)},
            {key_f55, KEY_F(55)},
            {key_f56, KEY_F(56)},
            {key_f57, KEY_F(57)},
            {key_f58, KEY_F(58)},
            {key_f59, KEY_F(59)},
            {key_f60, KEY_F(60)},
            {key_f61, KEY_F(61)},
            {key_f62, KEY_F(62)},
            {key_f63, KEY_F(63)},
        };
        for (const Sequence& k : own) add(k.bytes, k.keyCode);
    }
    for (const Sequence& s : alternateSequences) add(s.bytes, s.keyCode);
    // These made-up codes join the two tables: sequences leads from the bytes to a code,
    // modifiedCodes from the code to the scan code. The first key gets 2000, the next 2001, and a
    // code is used up even when add turns the sequence away.
    int nextCode = firstDefinedKey;
    for (const ModifiedKey& k : modifiedKeys()) {
        const std::string fromTerminfo = capability(k.capability);
        // The terminal's own form is preferred; the xterm form serves where terminfo has none.
        add(fromTerminfo.empty() ? k.xtermSequence : fromTerminfo.c_str(), nextCode);
        table.modifiedCodes.emplace_back(nextCode++, k.scanCode);
    }
    return table;
}

}  // namespace vk
