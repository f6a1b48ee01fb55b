/*
 * Collects escape sequences and UTF-8 characters in one string, which take() hands over for
 * sending. Each cell goes through setPen(), which compares the wanted colours and attributes with
 * the tracked pen and adds only the difference. Cursor position, visibility and shape are tracked
 * in the same way. The tracking assumes that the taken bytes reach the terminal in order; after
 * other output, forget() makes the next calls send everything again.
 */
#include "platform/terminal/terminal_writer.hpp"

#include "console/cp437.hpp"

#include <utility>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace vk {

namespace {

std::string capability(const char* name) {
    const char* s = tigetstr(name);
    // tigetstr returns null for a capability the terminal lacks and -1 for a name that is not a
    // string capability.
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    return s;
}

}  // namespace

TerminfoStrings TerminfoStrings::current() {
    TerminfoStrings s;
    s.cursorAddress = capability("cup");
    s.resetAttributes = capability("sgr0");
    s.foreground = capability("setaf");
    s.background = capability("setab");
    s.bold = capability("bold");
    s.reverse = capability("rev");
    s.blink = capability("blink");
    s.hideCursor = capability("civis");
    s.showCursor = capability("cnorm");
    s.cursorShape = capability("Ss");
    s.clearScreen = capability("clear");
    s.backColorErase = tigetflag("bce") > 0;
    return s;
}

TerminfoStrings withDirectColor(TerminfoStrings strings) {
    // Terminfo arithmetic that splits one number into three: 0x0A141E gives 10 by dividing by
    // 65536, 20 by dividing by 256 and masking, and 30 by masking, so "10;20;30m".
    constexpr std::string_view channels = "%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm";
    strings.foreground = "\033[38;2;" + std::string(channels);
    strings.background = "\033[48;2;" + std::string(channels);
    return strings;
}

TerminalWriter::TerminalWriter(TerminfoStrings strings, ColorDepth depth)
    : strings_(std::move(strings)), colors_(depth) {}

void TerminalWriter::moveTo(int row, int column) {
    if (cursorKnown_ && row == row_ && column == column_) return;
    out_ += tiparm(strings_.cursorAddress.c_str(), row, column);
    cursorKnown_ = true;
    row_ = row;
    column_ = column;
}

// The finished sequence is kept per PC colour, so tiparm runs once for each. Where the terminal
// has no such string or the colour is its default, the result is empty.
const std::string& TerminalWriter::colorString(bool foreground, int pc) {
    auto& cache = foreground ? foregroundStrings_ : backgroundStrings_;
    std::string& s = cache[static_cast<std::size_t>(pc & 15)];
    if (s.empty()) {
        const TerminalColors& c = colors_.colors(pc, pc);
        const std::string& format = foreground ? strings_.foreground : strings_.background;
        const int number = foreground ? c.foreground : c.background;
        if (!format.empty() && number >= 0) s = tiparm(format.c_str(), number);
    }
    return s;
}

void TerminalWriter::setPen(const FrameCell& cell) {
    const TerminalColors& c = colors_.colors(cell.foreground, cell.background);
    // Blink is wanted only where the terminal has it; otherwise the pen would record an attribute
    // never set and later reset for nothing.
    Pen want{c.foreground, c.background, c.bold, c.reverse, cell.blink && !strings_.blink.empty()};
    // Attributes and default colours can only be turned off all together.
    if (!penKnown_ || (pen_.bold && !want.bold) || (pen_.reverse && !want.reverse) ||
        (pen_.blink && !want.blink) || (want.foreground < 0 && pen_.foreground >= 0) ||
        (want.background < 0 && pen_.background >= 0)) {
        // The reset also drops what should stay: going from bold in colour 3 to plain in colour 3,
        // the pen falls back to -1 and colour 3 is sent again below.
        out_ += strings_.resetAttributes;
        pen_ = Pen{};
        penKnown_ = true;
    }
    if (want.bold && !pen_.bold) out_ += strings_.bold;
    if (want.reverse && !pen_.reverse) out_ += strings_.reverse;
    if (want.blink && !pen_.blink) out_ += strings_.blink;
    // A wanted default colour never gets here as a difference, since the reset above has already
    // brought the pen to -1.
    if (want.foreground != pen_.foreground) out_ += colorString(true, cell.foreground);
    if (want.background != pen_.background) out_ += colorString(false, cell.background);
    pen_ = want;
}

void TerminalWriter::put(const FrameCell& cell) {
    setPen(cell);
    appendUtf8(out_, cell.glyph);
    ++column_;
    // In the last column the terminal holds the wrap pending: where the cursor stands depends
    // on the terminal.
    if (column_ >= columns_) cursorKnown_ = false;
}

bool TerminalWriter::clearTo(int pcBackground) {
    if (!strings_.backColorErase || strings_.clearScreen.empty()) return false;
    FrameCell blank;
    blank.foreground = 7;
    blank.background = static_cast<std::uint8_t>(pcBackground);
    // The pen comes before the clear, because the terminal fills with the background current at
    // that moment. The clear string also homes the cursor.
    setPen(blank);
    out_ += strings_.clearScreen;
    cursorKnown_ = true;
    row_ = 0;
    column_ = 0;
    return true;
}

void TerminalWriter::setCursorVisible(bool visible) {
    if (cursorVisible_ == static_cast<int>(visible)) return;
    out_ += visible ? strings_.showCursor : strings_.hideCursor;
    cursorVisible_ = visible;
}

void TerminalWriter::setCursorShape(int decscusr) {
    if (strings_.cursorShape.empty() || decscusr == cursorShape_) return;
    out_ += tiparm(strings_.cursorShape.c_str(), decscusr);
    cursorShape_ = decscusr;
}

void TerminalWriter::append(std::string_view bytes) {
    out_ += bytes;
    // The pen is still taken as known, so bytes that change colours or attributes need forget() as
    // well.
    cursorKnown_ = false;
}

void TerminalWriter::forget() {
    penKnown_ = false;
    cursorKnown_ = false;
    cursorVisible_ = -1;
    cursorShape_ = -1;
}

std::string TerminalWriter::take() {
    return std::exchange(out_, std::string());
}

}  // namespace vk
