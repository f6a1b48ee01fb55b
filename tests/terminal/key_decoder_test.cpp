// Key input: ncurses codes and typed characters to the console's keys, and whole byte
// sequences of a terminal type, with the mouse reports and the terminal's answers among them.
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

// This must stand in namespace vk itself, between the two unnamed namespaces, so that GoogleTest
// finds it by the argument's type when a comparison fails.
inline void PrintTo(const DecodedInput& input, std::ostream* out) {
    *out << "{kind " << static_cast<int>(input.kind) << ",";
    // Key bytes are printed as numbers because many are control codes. Going through unsigned char
    // keeps 0x82 as 130 where a signed char would give -126.
    for (unsigned char c : input.key) *out << " " << static_cast<int>(c);
    *out << "}";
}

namespace {

DecodedInput key(std::string text) {
    return {Kind::key, std::move(text), {}};
}
DecodedInput userBreak() {
    return {Kind::userBreak, {}, {}};
}
DecodedInput answer(std::string bytes) {
    return {Kind::answer, std::move(bytes), {}};
}
// Column and row count from 0, and the events are ncurses button masks, widened to the 64 bits
// that the decoded input holds.
DecodedInput mouse(int column, int row, mmask_t events) {
    return {Kind::mouse, {}, {column, row, static_cast<std::uint64_t>(events)}};
}
// The expected key for a scan code. Codes above 127, such as 133 for F11, still fit the unsigned
// byte.
DecodedInput scan(int code) {
    return key(extendedKey(static_cast<std::uint8_t>(code)));
}

struct CodeCase {
    const char* name;
    int keyCode;
    DecodedInput expected;
};

TEST(KeyDecoder, NcursesKeyCodes) {
    // Ncurses hands out codes for modified keys such as Ctrl+Left at run time, so the decoder is
    // given a table from code to scan code. Here it holds one pair, 553 to 115.
    const KeyDecoder decoder(codePage437(), {{553, 115}});
    // Ncurses numbers function keys in blocks of twelve per modifier: 13 is 12 + 1, Shift+F1; 36
    // is 24 + 12, Ctrl+F12; 58 is 48 + 10, Alt+F10. The last case is one past the highest function
    // key code, and an empty expected value means that the code yields no input.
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
    // A Ctrl+letter keeps its control code, from 1 for A to 26 for Z, except 3, which becomes the
    // user break and not a key. Codes 13 and 10 stay apart, so Enter and Ctrl+J remain different
    // keys. Other characters go to their code page 437 byte, and the euro sign, which that page
    // lacks, gives nothing.
    const CharacterCase cases[] = {
        {"digit", U'7', key("7")},
        {"Enter", 13, key("\r")},
        {"Ctrl+J", 10, key("\n")},
        {"Tab", 9, key("\t")},
        {"DEL as Backspace", 127, key("\b")},
        {"Ctrl+A", 1, key("\x01")},
        {"Ctrl+Z", 26, key("\x1a")},
        {"Ctrl+C is the user break", 3, userBreak()},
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
    // Alt keys give scan codes that follow the keyboard's layout, not the alphabet: q is 16 but z
    // is 44. In the digit row 0 comes after 9, so 1 is 120 and 0 is 129.
    EXPECT_EQ(decoder.decodeAlt(U'q'), extendedKey(16));
    EXPECT_EQ(decoder.decodeAlt(U'A'), extendedKey(30));
    EXPECT_EQ(decoder.decodeAlt(U'm'), extendedKey(50));
    EXPECT_EQ(decoder.decodeAlt(U'z'), extendedKey(44));
    EXPECT_EQ(decoder.decodeAlt(U'1'), extendedKey(120));
    EXPECT_EQ(decoder.decodeAlt(U'0'), extendedKey(129));
    // No Alt key exists for these, so the caller must treat the Escape and the character as two
    // keys. The broken key sequence further down depends on this.
    EXPECT_EQ(decoder.decodeAlt(U'['), std::nullopt);
    EXPECT_EQ(decoder.decodeAlt(U' '), std::nullopt);
}

// The key sequences of a terminal type, from an ncurses screen of that type, decoded.
class TerminfoTerminal {
  public:
    // Reads and writes go to /dev/null, so the test needs no real terminal. The locale is set
    // before newterm so that ncurses starts up in UTF-8.
    explicit TerminfoTerminal(const char* term) {
        std::setlocale(LC_ALL, "C.UTF-8");
        in_ = std::fopen("/dev/null", "r");
        out_ = std::fopen("/dev/null", "w");
        screen_ = newterm(term, out_, in_);
        // An unknown terminal type leaves input_ empty. A test must therefore check open() before
        // it calls input() or type(), which use the decoder without a check.
        if (screen_ == nullptr) return;
        // The keys are looked up after newterm because they belong to the terminal type of the
        // current screen. That is also why the decoder is optional and built only now.
        KeyTable keys = findKeys();
        input_.emplace(KeyDecoder(codePage437(), std::move(keys.modifiedCodes)),
                       std::move(keys.sequences));
    }
    ~TerminfoTerminal() {
        if (screen_ != nullptr) {
            // Ncurses still needs its screen and streams here, so endwin comes first, then
            // delscreen, and the files are closed last.
            endwin();
            delscreen(screen_);
        }
        std::fclose(in_);
        std::fclose(out_);
    }
    bool open() const { return screen_ != nullptr; }
    InputDecoder& input() { return *input_; }

    // The bytes as they come in one read, with no more following.
    std::vector<DecodedInput> type(const std::string& bytes) {
        input_->feed(bytes);
        std::vector<DecodedInput> inputs = input_->take();
        // The first take gives what is complete. The second says that no more bytes will come,
        // which turns a lone Escape into a key, and its results are appended so the typed order is
        // kept.
        for (DecodedInput& rest : input_->take(true)) inputs.push_back(std::move(rest));
        return inputs;
    }

  private:
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    SCREEN* screen_ = nullptr;
    std::optional<InputDecoder> input_;
};

struct SequenceCase {
    const char* name;
    std::string bytes;
    std::vector<DecodedInput> expected;
};

// One terminal serves all cases of a list. That works because type() ends by flushing, so no
// half-read sequence reaches the next case.
void checkSequences(const char* term, const std::vector<SequenceCase>& cases) {
    TerminfoTerminal terminal(term);
    // This returns from the helper only. Its message names the terminal type, since a machine
    // without that terminfo entry fails here.
    ASSERT_TRUE(terminal.open()) << term;
    for (const SequenceCase& c : cases) {
        EXPECT_EQ(terminal.type(c.bytes), c.expected) << term << ": " << c.name;
    }
}

// In the modified forms the 5 after the semicolon means Ctrl. Escape begins most of these
// sequences, so alone it must come out as a key of its own, and with x after it as Alt+X. The last
// case is two bytes that make one character, code 130 in the console's code page.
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
    {"Ctrl+C", "\003", {userBreak()}},
    {"typed ahead", "12\r", {key("1"), key("2"), key("\r")}},
    {"UTF-8 character", "\xc3\xa9", {key("\x82")}},
};

TEST(KeyDecoder, XtermByteSequences) {
    checkSequences("xterm-256color", xtermSequences);
}

// tmux's own terminal type sends the keys tmux translates them to.
TEST(KeyDecoder, TmuxByteSequences) {
    // Home and End arrive here as 1~ and 4~ where xterm sends H and F, yet they must give the same
    // scan codes.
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
TEST(KeyDecoder, ModifiedKeysReadWhereTerminfoLacksThem) {
    checkSequences("screen", {
                                 {"Ctrl+Left", "\033[1;5D", {scan(115)}},
                                 {"Ctrl+Right", "\033[1;5C", {scan(116)}},
                                 {"F1", "\033OP", {scan(59)}},
                             });
}

// rxvt's Shift+Home and Shift+End end in an intermediate byte: known keys need no wait, and a
// key typed next is no final byte of theirs.
TEST(KeyDecoder, RxvtKeysEndingInAnIntermediateByte) {
    TerminfoTerminal terminal("rxvt-unicode");
    ASSERT_TRUE(terminal.open());
    // Read by the general rule, "\033[8$" is unfinished and the t would complete it. The sequence
    // must be matched as a known key first, which leaves t to be typed. Both keys give the codes
    // of plain Home and End.
    terminal.input().feed("\033[7$\033[8$t");
    // This is take() without the flag: all three inputs must be ready without waiting for more
    // bytes.
    EXPECT_EQ(terminal.input().take(), (std::vector{scan(71), scan(79), key("t")}));
    EXPECT_EQ(terminal.input().held(), InputDecoder::Held::nothing);
}

// The answers to queries a terminal may send at any time, each among keys: never keys
// themselves, and the keys around them keep their order.
TEST(InputDecoder, AnswersAmongKeysAreNoKeys) {
    const std::vector<std::string> answers = {
        "\033[?62;4;22c",                    // primary device attributes
        "\033[>41;360;0c",                   // secondary device attributes
        "\033[6;16;8t",                      // cell size
        "\033[4;400;640t",                   // text area size
        "\033_Gi=31;OK\033\\",               // kitty graphics
        "\033_Gi=31;EINVAL:bad\033\\",       // kitty graphics refusing
        "\033]4;1;rgb:0000/0000/aaaa\a",     // palette colour, BEL-ended
        "\033]11;rgb:0000/0000/0000\033\\",  // background colour
        "\033P1$r0m\033\\",                  // status string
        "\033[?2026;2$y",                    // mode report
    };
    TerminfoTerminal terminal("xterm-256color");
    ASSERT_TRUE(terminal.open());
    for (const std::string& a : answers) {
        std::string bytes = "1";
        // Each answer stands between a plain key before it and a plain key and Ctrl+PgDn after it.
        // An answer that ended a byte early or late would damage the 2 or the escape sequence
        // behind it.
        bytes.append(a).append("2\033[6;5~");
        // The whole answer is kept, its terminator included. The message drops the leading Escape
        // so that it prints readably.
        EXPECT_EQ(terminal.type(bytes), (std::vector{key("1"), answer(a), key("2"), scan(118)}))
            << a.substr(1);
    }
}

// Answers that arrive in pieces wait for their rest; keys typed before them come at once.
TEST(InputDecoder, AnswersInPiecesWaitForTheirRest) {
    TerminfoTerminal terminal("xterm-256color");
    ASSERT_TRUE(terminal.open());
    InputDecoder& input = terminal.input();
    const std::string kitty = "\033_Gi=31;OK\033\\";
    // The 7 is complete and comes out at once. The Escape may begin a longer sequence, so it is
    // held back.
    input.feed("7\033");
    EXPECT_EQ(input.take(), std::vector{key("7")});
    // The loop starts at 1 because the Escape has already been fed. After each byte but the last
    // nothing may come out, not even at the second Escape, which belongs to the terminator and is
    // no key.
    for (std::size_t i = 1; i < kitty.size(); ++i) {
        EXPECT_NE(input.held(), InputDecoder::Held::nothing) << i;
        input.feed(kitty.substr(i, 1));
        if (i + 1 < kitty.size()) {
            EXPECT_EQ(input.take(), std::vector<DecodedInput>{}) << i;
        }
    }
    EXPECT_EQ(input.take(), std::vector{answer(kitty)});
    EXPECT_EQ(input.held(), InputDecoder::Held::nothing);

    // Once its kind is known the rest of an answer is waited for longer than a key's.
    input.feed("\033[?62;");
    EXPECT_EQ(input.take(), std::vector<DecodedInput>{});
    EXPECT_EQ(input.held(), InputDecoder::Held::sequence);
    input.feed("4c\033]4;1;rgb:00");
    EXPECT_EQ(input.take(), std::vector{answer("\033[?62;4c")});
    EXPECT_EQ(input.held(), InputDecoder::Held::answer);
}

// What never completes is the keys its bytes are once the wait is over.
TEST(InputDecoder, HeldBytesBecomeKeysWhenNothingMoreComes) {
    TerminfoTerminal terminal("xterm-256color");
    ASSERT_TRUE(terminal.open());
    InputDecoder& input = terminal.input();
    // Without more bytes, "\033O" is Alt+O and not the start of F1. The broken key falls apart
    // into five keys because Alt has no [. Half a UTF-8 character stands for no key, so it is
    // dropped.
    const SequenceCase cases[] = {
        {"Escape", "\033", {key("\033")}},
        {"Alt+O, not yet F1", "\033O", {scan(24)}},
        {"a broken key", "\033[1;5", {key("\033"), key("["), key("1"), key(";"), key("5")}},
        {"an answer never ended", "\033_Gx", {key("\033"), key("_"), key("G"), key("x")}},
        {"half a character", "\xc3", {}},
    };
    for (const SequenceCase& c : cases) {
        input.feed(c.bytes);
        EXPECT_EQ(input.take(), std::vector<DecodedInput>{}) << c.name;
        EXPECT_NE(input.held(), InputDecoder::Held::nothing) << c.name;
        EXPECT_EQ(input.take(true), c.expected) << c.name;
        // All cases share one decoder, so nothing may stay held when the next one begins.
        EXPECT_EQ(input.held(), InputDecoder::Held::nothing) << c.name;
    }
}

TEST(InputDecoder, MouseReports) {
    TerminfoTerminal terminal("xterm-256color");
    ASSERT_TRUE(terminal.open());
    // SGR reports count from 1, so 11;6 becomes column 10, row 5, and M or m tells press from
    // release. Buttons 0, 1 and 2 are left, middle and right; adding 32 marks motion, and 64 is
    // the wheel. X10 reports add 32 to each value and send it as one byte: + is 43, less 33 gives
    // column 10. Their release does not say which button, so all three are released. One byte ends
    // at column 223, which SGR passes.
    const SequenceCase cases[] = {
        {"SGR left press", "\033[<0;11;6M", {mouse(10, 5, BUTTON1_PRESSED)}},
        {"SGR left release", "\033[<0;11;6m", {mouse(10, 5, BUTTON1_RELEASED)}},
        {"SGR right press", "\033[<2;1;1M", {mouse(0, 0, BUTTON3_PRESSED)}},
        {"SGR middle press", "\033[<1;80;25M", {mouse(79, 24, BUTTON2_PRESSED)}},
        {"SGR motion", "\033[<35;3;4M", {mouse(2, 3, REPORT_MOUSE_POSITION)}},
        {"SGR drag", "\033[<32;3;4M", {mouse(2, 3, REPORT_MOUSE_POSITION)}},
        {"SGR wheel", "\033[<64;3;4M", {mouse(2, 3, BUTTON4_PRESSED)}},
        {"SGR beyond column 223", "\033[<0;300;2M", {mouse(299, 1, BUTTON1_PRESSED)}},
        {"X10 left press", "\033[M !\"", {mouse(0, 1, BUTTON1_PRESSED)}},
        {"X10 release",
         "\033[M#+,",
         {mouse(10, 11, BUTTON1_RELEASED | BUTTON2_RELEASED | BUTTON3_RELEASED)}},
        {"X10 motion", "\033[MC!!", {mouse(0, 0, REPORT_MOUSE_POSITION)}},
        {"a key after a report", "\033[<0;1;1Mx", {mouse(0, 0, BUTTON1_PRESSED), key("x")}},
    };
    for (const SequenceCase& c : cases) {
        // In the last case the x must remain a key: the M that ends an SGR report is not the M of
        // X10, which takes three more bytes with it.
        EXPECT_EQ(terminal.type(c.bytes), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace vk
