// Key input: ncurses codes and typed characters to the console's keys, and whole byte
// sequences read through a real ncurses screen fed from a pipe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/terminal/terminal_input.hpp"
#include "platform/terminal/terminal_keys.hpp"
#include "platform/terminal/terminal_view.hpp"

namespace vk {
namespace {

using Kind = DecodedInput::Kind;

}  // namespace

inline void PrintTo(const DecodedInput& input, std::ostream* out) {
    *out << "{kind " << static_cast<int>(input.kind) << ",";
    for (unsigned char c : input.key) *out << " " << static_cast<int>(c);
    *out << "}";
}

namespace {

DecodedInput key(std::string text) {
    return {Kind::key, std::move(text)};
}
DecodedInput scan(int code) {
    return key(extendedKey(static_cast<std::uint8_t>(code)));
}

struct CodeCase {
    const char* name;
    int keyCode;
    DecodedInput expected;
};

TEST(KeyDecoder, NcursesKeyCodes) {
    const KeyDecoder decoder(codePage437(), {{553, 115}});
    const CodeCase cases[] = {
        {"F1", KEY_F(1), scan(59)},
        {"F10", KEY_F(10), scan(68)},
        {"F11", KEY_F(11), scan(133)},
        {"F12", KEY_F(12), scan(134)},
        {"Shift+F1", KEY_F(13), scan(84)},
        {"Ctrl+F12", KEY_F(36), scan(138)},
        {"Alt+F10", KEY_F(58), scan(113)},
        {"Up", KEY_UP, scan(72)},
        {"Down", KEY_DOWN, scan(80)},
        {"Left", KEY_LEFT, scan(75)},
        {"Right", KEY_RIGHT, scan(77)},
        {"Home", KEY_HOME, scan(71)},
        {"End", KEY_END, scan(79)},
        {"Insert", KEY_IC, scan(82)},
        {"Delete", KEY_DC, scan(83)},
        {"PgUp", KEY_PPAGE, scan(73)},
        {"PgDn", KEY_NPAGE, scan(81)},
        {"Shift+Tab", KEY_BTAB, scan(15)},
        {"Backspace", KEY_BACKSPACE, key("\b")},
        {"keypad Enter", KEY_ENTER, key("\r")},
        {"dynamic Ctrl+Left", 553, scan(115)},
        {"mouse", KEY_MOUSE, {Kind::mouse, {}}},
        {"resize", KEY_RESIZE, {Kind::resize, {}}},
        {"unknown", KEY_F(63) + 1, {}},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(decoder.decodeKeyCode(c.keyCode), c.expected) << c.name;
    }
}

struct CharacterCase {
    const char* name;
    char32_t character;
    DecodedInput expected;
};

TEST(KeyDecoder, TypedCharacters) {
    const KeyDecoder decoder(codePage437(), {});
    const CharacterCase cases[] = {
        {"digit", U'7', key("7")},
        {"Enter", 13, key("\r")},
        {"Ctrl+J", 10, key("\n")},
        {"Tab", 9, key("\t")},
        {"DEL as Backspace", 127, key("\b")},
        {"Ctrl+A", 1, key("\x01")},
        {"Ctrl+Z", 26, key("\x1a")},
        {"Ctrl+C is the user break", 3, {Kind::userBreak, {}}},
        {"Ctrl+Space", 0, {}},
        {"e acute is code 130", U'\u00e9', key("\x82")},
        {"micro is code 230", U'\u00b5', key("\xe6")},
        {"double bar is code 186", U'\u2551', key("\xba")},
        {"no code page character", U'\u20ac', {}},
    };
    for (const CharacterCase& c : cases) {
        EXPECT_EQ(decoder.decodeCharacter(c.character), c.expected) << c.name;
    }
}

TEST(KeyDecoder, AltWithLettersAndDigits) {
    const KeyDecoder decoder(codePage437(), {});
    EXPECT_EQ(decoder.decodeAlt(U'q'), extendedKey(16));
    EXPECT_EQ(decoder.decodeAlt(U'A'), extendedKey(30));
    EXPECT_EQ(decoder.decodeAlt(U'm'), extendedKey(50));
    EXPECT_EQ(decoder.decodeAlt(U'z'), extendedKey(44));
    EXPECT_EQ(decoder.decodeAlt(U'1'), extendedKey(120));
    EXPECT_EQ(decoder.decodeAlt(U'0'), extendedKey(129));
    EXPECT_EQ(decoder.decodeAlt(U'['), std::nullopt);
    EXPECT_EQ(decoder.decodeAlt(U' '), std::nullopt);
}

// An ncurses screen of a given terminal type whose input comes from a pipe.
class PipeTerminal {
  public:
    explicit PipeTerminal(const char* term) {
        std::setlocale(LC_ALL, "C.UTF-8");
        if (pipe(fds_) != 0) std::abort();
        in_ = fdopen(fds_[0], "r");
        out_ = std::fopen("/dev/null", "w");
        screen_ = newterm(term, out_, in_);
        if (screen_ == nullptr) return;
        raw();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        nodelay(stdscr, TRUE);
        set_escdelay(25);
        decoder_.emplace(codePage437(), findModifiedKeyCodes());
    }
    ~PipeTerminal() {
        if (screen_ != nullptr) {
            endwin();
            delscreen(screen_);
        }
        std::fclose(in_);
        std::fclose(out_);
        ::close(fds_[1]);
    }
    bool open() const { return screen_ != nullptr; }

    std::vector<DecodedInput> type(const std::string& bytes) {
        if (write(fds_[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            std::abort();
        }
        usleep(60000);  // longer than the Escape delay, so that sequences are complete
        return readWaitingInput(*decoder_);
    }

  private:
    int fds_[2] = {-1, -1};
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    SCREEN* screen_ = nullptr;
    std::optional<KeyDecoder> decoder_;
};

struct SequenceCase {
    const char* name;
    std::string bytes;
    std::vector<DecodedInput> expected;
};

void checkSequences(const char* term, const std::vector<SequenceCase>& cases) {
    PipeTerminal terminal(term);
    ASSERT_TRUE(terminal.open()) << term;
    for (const SequenceCase& c : cases) {
        EXPECT_EQ(terminal.type(c.bytes), c.expected) << term << ": " << c.name;
    }
}

const std::vector<SequenceCase> xtermSequences = {
    {"F1", "\033OP", {scan(59)}},
    {"F5", "\033[15~", {scan(63)}},
    {"F12", "\033[24~", {scan(134)}},
    {"Up", "\033[A", {scan(72)}},
    {"Right", "\033[C", {scan(77)}},
    {"Home", "\033[H", {scan(71)}},
    {"End", "\033[F", {scan(79)}},
    {"Insert", "\033[2~", {scan(82)}},
    {"Delete", "\033[3~", {scan(83)}},
    {"PgUp", "\033[5~", {scan(73)}},
    {"PgDn", "\033[6~", {scan(81)}},
    {"Ctrl+Left", "\033[1;5D", {scan(115)}},
    {"Ctrl+Right", "\033[1;5C", {scan(116)}},
    {"Ctrl+End", "\033[1;5F", {scan(117)}},
    {"Ctrl+Home", "\033[1;5H", {scan(119)}},
    {"Escape alone", "\033", {key("\033")}},
    {"Alt+X", "\033x", {scan(45)}},
    {"Backspace", "\177", {key("\b")}},
    {"Enter", "\r", {key("\r")}},
    {"Ctrl+C", "\003", {{Kind::userBreak, {}}}},
    {"typed ahead", "12\r", {key("1"), key("2"), key("\r")}},
    {"UTF-8 character", "\xc3\xa9", {key("\x82")}},
};

TEST(KeyDecoder, XtermByteSequences) {
    checkSequences("xterm-256color", xtermSequences);
}

// tmux's own terminal type sends the keys tmux translates them to.
TEST(KeyDecoder, TmuxByteSequences) {
    checkSequences("tmux-256color", {
                                        {"F1", "\033OP", {scan(59)}},
                                        {"Home", "\033[1~", {scan(71)}},
                                        {"End", "\033[4~", {scan(79)}},
                                        {"Ctrl+Left", "\033[1;5D", {scan(115)}},
                                        {"Ctrl+End", "\033[1;5F", {scan(117)}},
                                        {"Escape alone", "\033", {key("\033")}},
                                    });
}

// A terminal type without the modified keys still reads them in their xterm form.
TEST(KeyDecoder, ModifiedKeysTaughtWhereTerminfoLacksThem) {
    checkSequences("screen", {
                                 {"Ctrl+Left", "\033[1;5D", {scan(115)}},
                                 {"Ctrl+Right", "\033[1;5C", {scan(116)}},
                                 {"F1", "\033OP", {scan(59)}},
                             });
}

}  // namespace
}  // namespace vk
