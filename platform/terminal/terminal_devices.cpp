#include "platform/terminal/terminal_devices.hpp"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string_view>

#define NCURSES_NOMACROS
#include <curses.h>

#include "console/text_screen.hpp"
#include "platform/terminal/terminal_colors.hpp"
#include "platform/terminal/terminal_input.hpp"
#include "platform/terminal/terminal_probe.hpp"
#include "platform/terminal/terminal_restore.hpp"
#include "platform/terminal/terminal_size_request.hpp"
#include "platform/terminal/terminal_view.hpp"
#include "platform/terminal/terminal_wake.hpp"
#include "platform/terminal/terminal_writer.hpp"

namespace vk {

namespace {

constexpr int inputFd = 0;
constexpr int outputFd = 1;
constexpr int probeTimeoutMs = 200;
constexpr int breakCheckMs = 10;   // how often takeBreak looks at the terminal
constexpr int escapeDelayMs = 25;  // Escape alone versus the start of a key sequence
constexpr int growWaitMs = 200;    // how long the first screen waits for a terminal to grow

constexpr std::string_view motionOn = "\033[?1003h";
constexpr std::string_view motionOff = "\033[?1003l";
constexpr std::string_view mouseOff = "\033[?1003l\033[?1002l\033[?1000l\033[?1006l";

constexpr std::string_view termAdvice = "; try TERM=xterm-256color";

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
    // The character set alone: nothing else of the user's locale is used.
    std::setlocale(LC_CTYPE, "");
    if (std::string_view(nl_langinfo(CODESET)) == "UTF-8") return;
    // The box-drawing characters need UTF-8; modern terminals speak it even where the
    // locale was left at C.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr ||
        std::string_view(nl_langinfo(CODESET)) != "UTF-8") {
        throw TerminalError("no UTF-8 locale is available (try LANG=C.UTF-8)");
    }
}

winsize terminalSize() {
    winsize size{};
    if (ioctl(outputFd, TIOCGWINSZ, &size) != 0) size = winsize{};
    return size;
}

CellSize cellSize(const winsize& size) {
    return {size.ws_row, size.ws_col};
}

// The answers to the probe sent before; no answer when none was sent.
TerminalFeatures probeAnswers(bool sent, const winsize& size) {
    if (!sent) return {};
    TerminalFeatures features = readProbeAnswers(inputFd, probeTimeoutMs, size.ws_row, size.ws_col);
    // The kernel's pixel size, where the terminal set it, is the surest.
    if (size.ws_xpixel > 0 && size.ws_ypixel > 0 && size.ws_col > 0 && size.ws_row > 0) {
        features.cellWidth = size.ws_xpixel / size.ws_col;
        features.cellHeight = size.ws_ypixel / size.ws_row;
    }
    return features;
}

bool linuxConsole() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::string_view(term).rfind("linux", 0) == 0;
}

// The mode asked for, else the best the terminal shows: kitty images, sixel images (when the
// cell size is known), braille; the Linux console's fonts have no braille.
GraphicsMode chooseGraphics(std::optional<GraphicsMode> asked, const TerminalFeatures& f) {
    if (asked) return *asked;
    if (linuxConsole()) return GraphicsMode::blocks;
    if (f.kitty) return GraphicsMode::kitty;
    if (f.sixel && f.cellWidth > 0 && f.cellHeight > 0) return GraphicsMode::sixel;
    return GraphicsMode::braille;
}

bool needsProbe(std::optional<GraphicsMode> asked) {
    if (asked) return *asked == GraphicsMode::kitty || *asked == GraphicsMode::sixel;
    return !linuxConsole();
}

}  // namespace

struct TerminalDevices::Session {
    SCREEN* screen = nullptr;
    std::string cursorShape;   // Ss, with the shape as its parameter
    std::string cursorReset;   // Ss with shape 0: the user's own
    std::string clearOnLeave;  // without an alternate screen: what clears ours at the end
    std::string mouseOn;
    std::string reset;   // what undoes the program's modes, the terminal's size aside
    std::string resume;  // what sets them again after a suspension
};

TerminalDevices::TerminalDevices(std::optional<GraphicsMode> graphics)
    : session_(std::make_unique<Session>()) {
    useUtf8Locale();
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        throw TerminalError("TERM is not set" + std::string(termAdvice));
    }
    TerminalRestore::install(outputFd);
    TerminalWake::install();
    const winsize size = terminalSize();

    session_->screen = newterm(nullptr, stdout, stdin);
    std::string why;
    if (session_->screen == nullptr) {
        why = "it is not in the terminal database";
    } else if (capability("cup").empty()) {
        // A terminal that cannot place the cursor (TERM=dumb) cannot show the screen.
        why = "it cannot place the cursor";
        endwin();
        delscreen(session_->screen);
        session_->screen = nullptr;
    }
    // ncurses sends its output when its buffer, a few screen rows long, is full: in a tiny
    // terminal that can be in the middle of a control sequence, and what is written past
    // ncurses (the probe) would land inside it. Hiding the cursor sends all that is waiting.
    if (session_->screen != nullptr) curs_set(0);
    if (session_->screen == nullptr) {
        TerminalWake::uninstall();
        TerminalRestore::uninstall();
        throw TerminalError("cannot use the terminal type \"" + std::string(term) + "\": " + why +
                            std::string(termAdvice));
    }
    raw();
    noecho();
    // Asked now, in raw mode without echo; the answers are read once the rest is set up, so
    // that the terminal's round trip overlaps that work.
    const bool probeSent = needsProbe(graphics) && sendProbe(inputFd);
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(escapeDelayMs);
    ColorDepth depth = ColorDepth::mono;
    if (has_colors()) {
        start_color();
        depth = colorDepthFor(COLORS, tigetflag("RGB") > 0);
    }
    // ncurses clears the screen once; from here on the renderer writes all output, and
    // ncurses only reads the keys.
    wrefresh(stdscr);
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
    session_->reset = std::string(mouseOff) + capability("sgr0") + session_->cursorReset +
                      capability("cnorm") + capability("rmkx") + capability("rmcup") +
                      session_->clearOnLeave;
    session_->resume =
        capability("smcup") + capability("smkx") + capability("civis") + session_->mouseOn;
    const std::string grow = sizeRequest_.start(cellSize(size));
    setRestoreTexts();
    TerminalRestore::saveProgramModes();
    writeOut(grow);

    // Read before ncurses reads any key, which would take the answers for keys.
    const TerminalFeatures features = probeAnswers(probeSent, size);
    renderer_.emplace(TerminfoStrings::current(), depth, chooseGraphics(graphics, features));
    renderer_->setCellPixels(features.cellWidth, features.cellHeight);
    checkSize();
    // A terminal that takes the request grows within moments: the first screen waits for it
    // rather than flash the message that the terminal is too small.
    if (!grow.empty() && renderer_->tooSmall()) waitForGrowth();
}

void TerminalDevices::waitForGrowth() {
    const long deadline = nowMs() + growWaitMs;
    pollfd p{TerminalWake::descriptor(), POLLIN, 0};
    for (long left = growWaitMs; left > 0 && p.fd >= 0; left = deadline - nowMs()) {
        poll(&p, 1, static_cast<int>(left));
        if (!TerminalWake::takeResized()) continue;
        checkSize();
        if (!renderer_->tooSmall()) return;
    }
}

TerminalDevices::~TerminalDevices() {
    close();
}

void TerminalDevices::close() {
    if (session_ == nullptr || session_->screen == nullptr) return;
    // Output stopped by the user (Ctrl+S) or another program would block what follows.
    tcflow(outputFd, TCOON);
    // ncurses knows nothing of the attributes and cursor shape the renderer set.
    std::string extra = capability("sgr0");
    if (pointerPresent_) extra += motionOff;
    extra += session_->cursorReset;
    writeOut(extra);
    if (pointerPresent_) mousemask(0, nullptr);
    curs_set(1);
    endwin();
    delscreen(session_->screen);
    session_->screen = nullptr;
    writeOut(session_->clearOnLeave);
    writeOut(sizeRequest_.restore());
    TerminalWake::uninstall();
    TerminalRestore::uninstall();
}

// ---- input ----

bool TerminalDevices::drain() {
    lastDrainMs_ = nowMs();
    if (TerminalRestore::takeResumed()) {
        // The suspension showed the cursor in its default shape and the shell's screen, and
        // gave the terminal back its own size.
        renderer_->invalidate();
        fresh_ = true;
        writeOut(sizeRequest_.resumed(cellSize(terminalSize())));
        setRestoreTexts();
    }
    if (TerminalWake::takeResized()) {
        checkSize();
        fresh_ = true;
    }
    const std::vector<DecodedInput> inputs = readWaitingInput(*decoder_);
    for (const DecodedInput& input : inputs) {
        switch (input.kind) {
            case DecodedInput::Kind::key:
                // Keys typed while the screen cannot be seen would reach a hidden entry.
                if (!renderer_->tooSmall()) keys_.push_back(input.key);
                break;
            case DecodedInput::Kind::userBreak:
                breakPending_ = true;
                break;
            case DecodedInput::Kind::mouse:
                handleMouse();
                break;
            case DecodedInput::Kind::resize:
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
    if (renderer_->tooSmall()) return;
    const int row = event.y - renderer_->top();
    const int column = event.x - renderer_->left();
    // Outside the screen, in the border: the nearest cell of the screen.
    pointer_.apply({std::clamp(column, 0, Frame::columns - 1), std::clamp(row, 0, Frame::rows - 1),
                    static_cast<std::uint64_t>(event.bstate)});
}

void TerminalDevices::setRestoreTexts() {
    TerminalRestore::setTexts(session_->reset + sizeRequest_.restore(), session_->resume);
}

void TerminalDevices::checkSize() {
    const winsize size = terminalSize();
    const std::string restore = sizeRequest_.restore();
    sizeRequest_.resized(cellSize(size));
    if (sizeRequest_.restore() != restore) setRestoreTexts();
    if (size.ws_row > 0 && size.ws_col > 0) {
        if (size.ws_row != LINES || size.ws_col != COLS) {
            resize_term(size.ws_row, size.ws_col);
            // ncurses must not repaint its own idea of the screen when it next reads a key.
            wnoutrefresh(stdscr);
        }
        renderer_->resize(size.ws_row, size.ws_col);
    } else {
        renderer_->resize(LINES, COLS);
    }
    if (size.ws_xpixel > 0 && size.ws_ypixel > 0 && size.ws_col > 0 && size.ws_row > 0) {
        renderer_->setCellPixels(size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row);
    }
}

std::string TerminalDevices::takeKey() {
    if (keys_.empty()) drain();
    if (keys_.empty()) return {};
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
    // No time-out: input, a resize or a signal ends the wait. An Escape's wait for the rest of
    // a key sequence is ncurses' own, inside the read.
    pollfd p[2] = {{inputFd, POLLIN, 0}, {TerminalWake::descriptor(), POLLIN, 0}};
    const nfds_t count = p[1].fd >= 0 ? 2 : 1;
    if (poll(p, count, -1) > 0 && (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        // The terminal is gone, with or without a hang-up signal (it was not the controlling
        // terminal, or SIGHUP is ignored): end as a hang-up does, rather than wake at once forever.
        TerminalRestore::endByHangUp();
    }
    drain();
    fresh_ = false;
}

// ---- output ----

void TerminalDevices::render(const TextScreen& screen) {
    std::optional<ScreenCell> pointer;
    if (pointerShown_ && pointer_.known()) pointer = ScreenCell{pointer_.row(), pointer_.column()};
    renderer_->render(screen, pointer);
    const std::string out = renderer_->take();
    if (!out.empty()) writeOut(out);
}

}  // namespace vk
