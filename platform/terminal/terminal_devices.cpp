#include "platform/terminal/terminal_devices.hpp"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string_view>

#define NCURSES_NOMACROS
#include <curses.h>

#include "console/text_screen.hpp"
#include "platform/terminal/terminal_braille.hpp"
#include "platform/terminal/terminal_input.hpp"
#include "platform/terminal/terminal_probe.hpp"
#include "platform/terminal/terminal_restore.hpp"
#include "platform/terminal/terminal_sixel.hpp"
#include "platform/terminal/terminal_view.hpp"

namespace vk {

namespace {

constexpr int inputFd = 0;
constexpr int outputFd = 1;
constexpr int probeTimeoutMs = 200;
constexpr int idleTimeoutMs = 500;
constexpr int breakCheckMs = 10;   // how often takeBreak looks at the terminal
constexpr int escapeDelayMs = 25;  // Escape alone versus the start of a key sequence

constexpr std::string_view motionOn = "\033[?1003h";
constexpr std::string_view motionOff = "\033[?1003l";
constexpr std::string_view mouseOff = "\033[?1003l\033[?1002l\033[?1000l\033[?1006l";

constexpr std::string_view smallMessage = "VOLT_KIT needs a terminal of at least 80 x 25 cells.";

// DECSCUSR shapes: the console's cursor blinks.
constexpr int blinkingUnderline = 3;
constexpr int blinkingBlock = 1;

long nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// A terminfo string, or "" when the terminal has none.
std::string capability(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    return s;
}

void writeOut(std::string_view text) {
    std::fflush(stdout);
    while (!text.empty()) {
        const ssize_t n = write(outputFd, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

void useUtf8Locale() {
    std::setlocale(LC_ALL, "");
    if (std::string_view(nl_langinfo(CODESET)) == "UTF-8") return;
    // The box-drawing characters need UTF-8; modern terminals speak it even where the
    // locale was left at C.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr ||
        std::string_view(nl_langinfo(CODESET)) != "UTF-8") {
        throw TerminalError("no UTF-8 locale is available (try LANG=C.UTF-8)");
    }
}

int probeSixelScale() {
    termios saved{};
    if (tcgetattr(inputFd, &saved) != 0) return 0;
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(inputFd, TCSANOW, &raw);
    const bool sixel = terminalShowsSixel(inputFd, probeTimeoutMs);
    tcsetattr(inputFd, TCSANOW, &saved);
    if (!sixel) return 0;
    winsize size{};
    if (ioctl(outputFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return 0;
    return sixelScale(size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row);
}

}  // namespace

struct TerminalDevices::Session {
    SCREEN* screen = nullptr;
    std::string cursorShape;   // Ss, with the shape as its parameter
    std::string cursorReset;   // Ss with shape 0: the user's own
    std::string clearOnLeave;  // without an alternate screen: what clears ours at the end
    std::string mouseOn;
};

TerminalDevices::TerminalDevices() : session_(std::make_unique<Session>()) {
    useUtf8Locale();
    TerminalRestore::install(outputFd);
    sixelScale_ = probeSixelScale();

    session_->screen = newterm(nullptr, stdout, stdin);
    // A terminal that cannot place the cursor (TERM=dumb) cannot show the screen.
    if (session_->screen != nullptr && capability("cup").empty()) {
        endwin();
        delscreen(session_->screen);
        session_->screen = nullptr;
    }
    if (session_->screen == nullptr) {
        TerminalRestore::uninstall();
        const char* term = std::getenv("TERM");
        if (term == nullptr || *term == '\0') throw TerminalError("TERM is not set");
        throw TerminalError(std::string("cannot use the terminal type \"") + (term ? term : "") +
                            "\"");
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(escapeDelayMs);
    curs_set(0);
    if (has_colors()) {
        start_color();
        use_default_colors();  // beyond the 80 x 25 cells: the terminal's own colours
        depth_ = colorDepthFor(COLORS, tigetflag("RGB") > 0);
    }

    decoder_.emplace(codePage437(), findModifiedKeyCodes());

    pointerPresent_ = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr) != 0;
    if (pointerPresent_) {
        mouseinterval(0);
        const std::string xm = capability("XM");
        session_->mouseOn =
            xm.empty() ? std::string("\033[?1000h") : std::string(tiparm(xm.c_str(), 1));
        session_->mouseOn += motionOn;
        writeOut(motionOn);
    }

    const std::string ss = capability("Ss");
    if (!ss.empty()) {
        session_->cursorShape = ss;
        // Many terminals' Se sets a steady block; shape 0 is the one the user configured.
        session_->cursorReset = tiparm(ss.c_str(), 0);
    }
    // Without an alternate screen (the Linux console) the program's screen would stay behind:
    // clear it, in the terminal's own colours.
    if (capability("rmcup").empty()) session_->clearOnLeave = capability("clear");
    const std::string reset = std::string(mouseOff) + capability("sgr0") + session_->cursorReset +
                              capability("cnorm") + capability("rmkx") + capability("rmcup") +
                              session_->clearOnLeave;
    const std::string resume =
        capability("smcup") + capability("smkx") + capability("civis") + session_->mouseOn;
    TerminalRestore::setTexts(reset, resume);
    TerminalRestore::saveProgramModes();
    image_ = std::make_unique<GraphicsImage>();
    checkSize();
}

TerminalDevices::~TerminalDevices() {
    close();
}

void TerminalDevices::close() {
    if (session_ == nullptr || session_->screen == nullptr) return;
    std::string extra;
    if (pointerPresent_) extra += motionOff;
    if (cursorShapeSent_ >= 0) extra += session_->cursorReset;
    writeOut(extra);
    if (pointerPresent_) mousemask(0, nullptr);
    curs_set(1);
    endwin();
    delscreen(session_->screen);
    session_->screen = nullptr;
    writeOut(session_->clearOnLeave);
    TerminalRestore::uninstall();
}

// ---- input ----

bool TerminalDevices::drain() {
    lastDrainMs_ = nowMs();
    if (TerminalRestore::takeResumed()) {
        redrawAll_ = true;
        fresh_ = true;
        // The suspension showed the cursor in its default shape and the resume hid it again,
        // behind ncurses' back: make ncurses agree, so that the next render sets both anew.
        curs_set(0);
        cursorShown_ = false;
        cursorShapeSent_ = -1;
    }
    const std::vector<DecodedInput> inputs = readWaitingInput(*decoder_);
    for (const DecodedInput& input : inputs) {
        switch (input.kind) {
            case DecodedInput::Kind::key:
                keys_.push_back(input.key);
                break;
            case DecodedInput::Kind::userBreak:
                breakPending_ = true;
                break;
            case DecodedInput::Kind::mouse:
                handleMouse();
                break;
            case DecodedInput::Kind::resize:
                redrawAll_ = true;
                checkSize();
                break;
            case DecodedInput::Kind::nothing:
                break;
        }
    }
    if (!inputs.empty()) fresh_ = true;
    return !inputs.empty();
}

void TerminalDevices::drainIfDue() {
    if (nowMs() - lastDrainMs_ >= breakCheckMs) drain();
}

void TerminalDevices::handleMouse() {
    MEVENT event{};
    if (getmouse(&event) != OK) return;
    if (small_) return;
    pointer_.apply({event.x, event.y, static_cast<std::uint64_t>(event.bstate)});
}

void TerminalDevices::checkSize() {
    small_ = LINES < Frame::rows || COLS < Frame::columns;
}

std::string TerminalDevices::takeKey() {
    if (keys_.empty()) drain();
    if (small_ || keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool TerminalDevices::takeBreak() {
    drainIfDue();
    if (!breakPending_) return false;
    breakPending_ = false;
    breakTaken_ = true;
    return true;
}

// No terminal reports the Pause key.
bool TerminalDevices::takePause() {
    return false;
}

void TerminalDevices::discardKeys() {
    drain();
    keys_.clear();
}

int TerminalDevices::pointerReset() {
    if (!pointerPresent_) return 0;
    pointer_.reset();
    pointerShown_ = false;
    return -1;  // the driver's "installed" status
}

void TerminalDevices::pointerShow() {
    if (pointerPresent_) pointerShown_ = true;
}

void TerminalDevices::pointerHide() {
    pointerShown_ = false;
}

PointerReading TerminalDevices::pointerRead() {
    if (!pointerPresent_) return {};
    drainIfDue();
    return pointer_.read();
}

void TerminalDevices::beep() {
    ::beep();
}

void TerminalDevices::idle(const TextScreen& screen) {
    drain();
    render(screen);
    if (fresh_ || breakPending_) {
        fresh_ = false;
        return;
    }
    pollfd p{inputFd, POLLIN, 0};
    if (poll(&p, 1, idleTimeoutMs) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        // The terminal is gone, with or without a hang-up signal (it was not the controlling
        // terminal, or SIGHUP is ignored): end as a hang-up does, rather than wake at once forever.
        TerminalRestore::endByHangUp();
    }
    drain();
    fresh_ = false;
}

// ---- output ----

short TerminalDevices::pairFor(int foreground, int background) {
    if (depth_ == ColorDepth::mono) return 0;
    short& pair = pairs_[foreground * 16 + background];
    if (pair == 0) {
        const TerminalColors colors = terminalColors(foreground, background, depth_);
        pair = nextPair_++;
        init_extended_pair(pair, colors.foreground, colors.background);
    }
    return pair;
}

void TerminalDevices::putCells(const Frame& frame, bool all) {
    const std::vector<CellRun> runs = all ? allRuns() : changedRuns(shown_, frame);
    for (const CellRun& run : runs) {
        for (int column = run.column; column < run.column + run.length; ++column) {
            const FrameCell& cell = frame.at(run.row, column);
            const TerminalColors colors = terminalColors(cell.foreground, cell.background, depth_);
            attr_t attributes = A_NORMAL;
            if (colors.bold) attributes |= A_BOLD;
            if (colors.reverse) attributes |= A_REVERSE;
            if (cell.blink) attributes |= A_BLINK;
            const wchar_t text[2] = {static_cast<wchar_t>(cell.glyph), 0};
            cchar_t c{};
            setcchar(&c, text, attributes, pairFor(cell.foreground, cell.background), nullptr);
            mvwadd_wch(stdscr, run.row, column, &c);
        }
    }
    shown_ = frame;
}

void TerminalDevices::renderSmall() {
    werase(stdscr);
    const int width = static_cast<int>(smallMessage.size());
    const int row = LINES / 2;
    if (COLS >= width) {
        mvwaddstr(stdscr, row, (COLS - width) / 2, std::string(smallMessage).c_str());
    } else {
        // Too narrow even for the message: the size alone.
        mvwaddstr(stdscr, row, 0, "80 x 25");
    }
    curs_set(0);
    cursorShown_ = false;
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalDevices::placeCursor(const TextScreen& screen) {
    const bool visible = screen.cursorVisible();
    if (visible) {
        const TextPosition at = screen.cursor();
        const int column = std::min(at.column, screen.width()) - 1;
        const int scale = screen.mode() == 1 ? Frame::columns / screen.width() : 1;
        wmove(stdscr, at.row - 1, column * scale);
    }
    if (visible != cursorShown_) {
        curs_set(visible ? 1 : 0);
        cursorShown_ = visible;
    }
    leaveok(stdscr, visible ? FALSE : TRUE);
}

void TerminalDevices::sendImage() {
    std::array<Rgb, 4> colors{};
    for (int n = 0; n < 4; ++n) colors[n] = pcColor(image_->shown[n]);
    writeOut("\0337\033[H" + encodeSixel(*image_, colors, sixelScale_) + "\0338");
    if (!imageSent_) imageSent_ = std::make_unique<GraphicsImage>();
    *imageSent_ = *image_;
    imageOnScreen_ = true;
}

void TerminalDevices::render(const TextScreen& screen) {
    if (small_) {
        if (!smallShown_) renderSmall();
        smallShown_ = true;
        imageOnScreen_ = false;
        return;
    }
    const bool graphics = screen.mode() == 1;
    const bool sixel = graphics && sixelScale_ > 0;
    // Cells that ncurses believes blank may still show the image: repaint them all.
    const bool all = redrawAll_ || smallShown_ || (imageOnScreen_ && !sixel);
    if (all) {
        werase(stdscr);
        clearok(curscr, TRUE);
        imageOnScreen_ = false;
    }
    smallShown_ = false;
    redrawAll_ = false;

    Frame frame;
    if (graphics) {
        copyGraphics(screen.graphics(), *image_);
        frame = sixel ? backdropFrame(*image_) : brailleFrame(*image_);
    } else {
        frame = textFrame(screen);
        if (pointerShown_ && pointer_.known()) {
            // The text-mode pointer: the cell's colours inverted.
            FrameCell& cell = frame.at(pointer_.row(), pointer_.column());
            cell.foreground ^= 7;
            cell.background ^= 7;
        }
    }
    const bool cellsChanged = all || !(frame == shown_);
    if (cellsChanged) putCells(frame, all);
    placeCursor(screen);
    wnoutrefresh(stdscr);
    doupdate();

    if (screen.cursorVisible() && !session_->cursorShape.empty()) {
        const int shape =
            screen.cursorShape() == CursorShape::underline ? blinkingUnderline : blinkingBlock;
        if (shape != cursorShapeSent_) {
            writeOut(tiparm(session_->cursorShape.c_str(), shape));
            cursorShapeSent_ = shape;
        }
    }
    if (sixel) {
        if (cellsChanged || !imageOnScreen_ || !imageSent_ || !(*imageSent_ == *image_)) {
            sendImage();
        }
    } else {
        imageOnScreen_ = false;
    }
}

}  // namespace vk
