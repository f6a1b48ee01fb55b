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
#include <utility>

#define NCURSES_NOMACROS
#include <curses.h>

#include "console/text_screen.hpp"
#include "platform/terminal/terminal_colors.hpp"
#include "platform/terminal/terminal_input.hpp"
#include "platform/terminal/terminal_probe.hpp"
#include "platform/terminal/terminal_restore.hpp"
#include "platform/terminal/terminal_view.hpp"
#include "platform/terminal/terminal_wake.hpp"
#include "platform/terminal/terminal_writer.hpp"
#include "shell/typed_keys.hpp"

namespace vk {

namespace {

constexpr int inputFd = 0;
constexpr int outputFd = 1;
constexpr int probeTimeoutMs = 200;
constexpr int probeLateMs = 2000;   // how late an answer may come and still be read
constexpr int breakCheckMs = 10;    // how often takeBreak looks at the terminal
constexpr int escapeDelayMs = 25;   // Escape alone versus the start of a key sequence
constexpr int answerRestMs = 1000;  // how long the rest of an answer begun may take
constexpr std::size_t readSize = 4096;
constexpr std::size_t answersKept = 16384;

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

// The terminal's size from the kernel; rows and columns beyond any real terminal's are cut to
// the largest believed, and pixels that make no sane cell count as none.
winsize terminalSize() {
    winsize size{};
    if (ioctl(outputFd, TIOCGWINSZ, &size) != 0) return winsize{};
    if (size.ws_row == 0 || size.ws_col == 0 || size.ws_row > maxScreenCells ||
        size.ws_col > maxScreenCells ||
        !saneCellSize(size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row)) {
        size.ws_xpixel = size.ws_ypixel = 0;
    }
    size.ws_row = std::min<unsigned short>(size.ws_row, maxScreenCells);
    size.ws_col = std::min<unsigned short>(size.ws_col, maxScreenCells);
    return size;
}

// ncurses sizes its screens from LINES and COLUMNS, else from the kernel: a size beyond any
// real terminal's is taken from neither.
void boundScreenSize() {
    const auto sane = [](const char* name) {
        const char* value = std::getenv(name);
        if (value == nullptr) return true;
        char* rest = nullptr;
        const long n = std::strtol(value, &rest, 10);
        return *rest == '\0' && n > 0 && n <= maxScreenCells;
    };
    if (!sane("LINES") || !sane("COLUMNS")) use_env(FALSE);
    winsize size{};
    if (ioctl(outputFd, TIOCGWINSZ, &size) == 0 &&
        (size.ws_row > maxScreenCells || size.ws_col > maxScreenCells)) {
        // Which ncurses then takes in place of the kernel's.
        const winsize bounded = terminalSize();
        setenv("LINES", std::to_string(bounded.ws_row).c_str(), 1);
        setenv("COLUMNS", std::to_string(bounded.ws_col).c_str(), 1);
        use_env(TRUE);
    }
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
};

TerminalDevices::TerminalDevices(std::optional<GraphicsMode> graphics)
    : session_(std::make_unique<Session>()), asked_(graphics) {
    useUtf8Locale();
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        throw TerminalError("TERM is not set" + std::string(termAdvice));
    }
    TerminalRestore::install(outputFd);
    TerminalWake::install();
    boundScreenSize();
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
    if (session_->screen == nullptr) {
        TerminalWake::uninstall();
        TerminalRestore::uninstall();
        throw TerminalError("cannot use the terminal type \"" + std::string(term) + "\": " + why +
                            std::string(termAdvice));
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        depth_ = colorDepthFor(COLORS, tigetflag("RGB") > 0);
    }
    // ncurses enters the alternate screen and clears it once; from here on the renderer writes
    // all output, and the keys are read here.
    wrefresh(stdscr);
    // The keys in the forms terminfo gives (the keys are decoded here, not by ncurses).
    writeOut(capability("smkx"));
    // Asked only now, so that a terminal that shows a query it does not know shows it on the
    // alternate screen, cleared again at once. Sent in raw mode without echo; the answers are
    // read once the rest is set up, so that the terminal's round trip overlaps that work.
    const bool probeSent = needsProbe(graphics) && sendProbe(outputFd);
    if (probeSent) {
        probeSentMs_ = nowMs();
        writeOut(capability("clear"));
    }
    KeyTable keys = findKeys();
    input_.emplace(KeyDecoder(codePage437(), std::move(keys.modifiedCodes)),
                   std::move(keys.sequences));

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

    // Keys typed before the answers came are kept and handled once the screen is set up.
    std::vector<DecodedInput> early;
    if (probeSent) early = waitForProbe(nowMs() + probeTimeoutMs);
    chooseRenderer();
    handle(early);
}

std::string TerminalDevices::unreportedGraphics() const {
    if (asked_ != GraphicsMode::kitty && asked_ != GraphicsMode::sixel) return {};
    if (asked_ == GraphicsMode::kitty ? features_.kitty : features_.sixel) return {};
    return "the terminal did not report " + std::string(graphicsModeName(*asked_)) +
           " graphics; --graphics=auto would choose " +
           std::string(graphicsModeName(chooseGraphics(std::nullopt, features_)));
}

TerminalDevices::~TerminalDevices() {
    close();
}

void TerminalDevices::close() {
    if (session_ == nullptr || session_->screen == nullptr) return;
    // Answers still on their way would land on the shell: read them first. What else comes
    // meanwhile is for the program, which has ended.
    if (probeSentMs_ >= 0 && !probeAnswered_) waitForProbe(probeSentMs_ + probeLateMs);
    // ncurses knows nothing of the attributes and cursor shape the renderer set.
    std::string extra = capability("sgr0");
    if (pointerPresent_) extra += motionOff;
    extra += session_->cursorReset;
    extra += capability("rmkx");
    writeOut(extra);
    if (pointerPresent_) {
        mousemask(0, nullptr);
        // A mouse report sent before the terminal turned the reports off (the release of the
        // click that quit) would land on the shell: read up to the answer to a query sent after.
        writeOut(mouseOff);
        if (probeAnswered_ && sendSyncQuery(outputFd)) {
            probeAnswered_ = false;
            waitForProbe(nowMs() + probeLateMs);
        }
    }
    curs_set(1);
    endwin();
    delscreen(session_->screen);
    session_->screen = nullptr;
    writeOut(session_->clearOnLeave);
    TerminalWake::uninstall();
    TerminalRestore::uninstall();
}

// ---- input ----

namespace {

// One read of what the terminal sent; false when nothing came.
bool readInput(InputDecoder& input) {
    char buffer[readSize];
    const ssize_t n = read(inputFd, buffer, sizeof buffer);
    if (n <= 0) return false;
    input.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    return true;
}

}  // namespace

std::vector<DecodedInput> TerminalDevices::waitForProbe(long deadlineMs) {
    std::vector<DecodedInput> inputs;
    for (long left = deadlineMs - nowMs(); left > 0 && !probeAnswered_;
         left = deadlineMs - nowMs()) {
        pollfd p{inputFd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        if (!readInput(*input_)) break;
        for (DecodedInput& in : input_->take()) {
            if (in.kind == DecodedInput::Kind::answer) {
                takeAnswer(in.key);
            } else {
                inputs.push_back(std::move(in));
            }
        }
    }
    return inputs;
}

// The features the answers so far report, and the renderer for the mode they choose.
void TerminalDevices::chooseRenderer() {
    const winsize size = terminalSize();
    TerminalFeatures features = featuresFromAnswers(answers_, size.ws_row, size.ws_col);
    // The kernel's pixel size, where the terminal set it, is the surest.
    if (size.ws_xpixel > 0 && size.ws_ypixel > 0) {
        features.cellWidth = size.ws_xpixel / size.ws_col;
        features.cellHeight = size.ws_ypixel / size.ws_row;
    }
    const GraphicsMode mode = chooseGraphics(asked_, features);
    const bool cellChanged =
        features.cellWidth != features_.cellWidth || features.cellHeight != features_.cellHeight;
    features_ = features;
    if (!renderer_ || renderer_->graphicsMode() != mode) {
        renderer_.emplace(TerminfoStrings::current(), depth_, mode);
    } else if (!cellChanged) {
        return;
    }
    renderer_->setCellPixels(features.cellWidth, features.cellHeight);
    checkSize();
}

void TerminalDevices::takeAnswer(const std::string& answer) {
    if (answerEndsProbe(answer)) probeAnswered_ = true;
    if (answers_.size() + answer.size() > answersKept) return;
    answers_ += answer;
    // A late answer may tell a better mode or the cell size.
    if (renderer_) chooseRenderer();
}

void TerminalDevices::handle(const std::vector<DecodedInput>& inputs) {
    for (const DecodedInput& input : inputs) {
        switch (input.kind) {
            case DecodedInput::Kind::key:
                queueKey(input.key);
                break;
            case DecodedInput::Kind::userBreak:
                breakPending_ = true;
                break;
            case DecodedInput::Kind::mouse:
                handleMouse(input.mouse);
                break;
            case DecodedInput::Kind::answer:
                takeAnswer(input.key);
                continue;  // no input of the user's
            case DecodedInput::Kind::nothing:
                break;
        }
        fresh_ = true;
    }
}

void TerminalDevices::queueKey(const std::string& key) {
    // Keys typed while the screen cannot be seen would reach a hidden entry.
    if (renderer_->tooSmall()) return;
    if (keys_.size() < TypedKeys::capacity) {
        keys_.push_back(key);
    } else if (!std::exchange(overflowBeeped_, true)) {
        beep();
    }
}

void TerminalDevices::service(bool inputReadable, bool wakeReadable) {
    if (TerminalRestore::takeResumed()) {
        // The suspension showed the cursor in its default shape and the shell's screen.
        renderer_->invalidate();
        fresh_ = true;
    }
    if (wakeReadable && TerminalWake::takeResized()) {
        checkSize();
        fresh_ = true;
    }
    if (inputReadable && readInput(*input_)) handle(input_->take());
}

void TerminalDevices::drain() {
    lastDrainMs_ = nowMs();
    pollfd p[2] = {{inputFd, POLLIN, 0}, {TerminalWake::descriptor(), POLLIN, 0}};
    const nfds_t count = p[1].fd >= 0 ? 2 : 1;
    if (poll(p, count, 0) > 0) service((p[0].revents & POLLIN) != 0, (p[1].revents & POLLIN) != 0);
}

void TerminalDevices::drainIfDue() {
    if (nowMs() - lastDrainMs_ >= breakCheckMs) drain();
}

void TerminalDevices::handleMouse(const MouseReport& report) {
    if (renderer_->tooSmall()) return;
    const int row = report.row - renderer_->top();
    const int column = report.column - renderer_->left();
    // Outside the screen, in the border: the nearest cell of the screen.
    pointer_.apply({std::clamp(column, 0, Frame::columns - 1), std::clamp(row, 0, Frame::rows - 1),
                    report.events});
}

void TerminalDevices::checkSize() {
    const winsize size = terminalSize();
    if (size.ws_row > 0 && size.ws_col > 0) {
        if (size.ws_row != LINES || size.ws_col != COLS) {
            resize_term(size.ws_row, size.ws_col);
            // ncurses must not repaint its own idea of the screen.
            wnoutrefresh(stdscr);
        }
        renderer_->resize(size.ws_row, size.ws_col);
    } else {
        renderer_->resize(std::clamp(LINES, 1, maxScreenCells),
                          std::clamp(COLS, 1, maxScreenCells));
    }
    if (size.ws_xpixel > 0 && size.ws_ypixel > 0) {
        renderer_->setCellPixels(size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row);
    }
}

std::string TerminalDevices::takeKey() {
    // The wait (idle) reads what the terminal sends; here it is looked at only now and then.
    if (keys_.empty()) drainIfDue();
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    if (keys_.empty()) overflowBeeped_ = false;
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
    overflowBeeped_ = false;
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
    render(screen);
    if (fresh_ || breakPending_) {
        fresh_ = false;
        return;
    }
    // No time-out unless the rest of a key sequence or an answer is awaited: input, a resize or
    // a signal ends the wait.
    const InputDecoder::Held held = input_->held();
    const int timeout = held == InputDecoder::Held::nothing    ? -1
                        : held == InputDecoder::Held::sequence ? escapeDelayMs
                                                               : answerRestMs;
    pollfd p[2] = {{inputFd, POLLIN, 0}, {TerminalWake::descriptor(), POLLIN, 0}};
    const nfds_t count = p[1].fd >= 0 ? 2 : 1;
    const int ready = poll(p, count, timeout);
    if (ready > 0 && (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        // The terminal is gone, with or without a hang-up signal (it was not the controlling
        // terminal, or SIGHUP is ignored): end as a hang-up does, rather than wake at once forever.
        TerminalRestore::endByHangUp();
    }
    if (ready == 0 && held != InputDecoder::Held::nothing) {
        // Nothing more came: the bytes held are keys after all.
        handle(input_->take(true));
    } else if (ready > 0) {
        service((p[0].revents & POLLIN) != 0, (p[1].revents & POLLIN) != 0);
    }
    lastDrainMs_ = nowMs();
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
