#include "platform/terminal/terminal_restore.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/terminal/terminal_wake.hpp"

namespace vk {

namespace {

constexpr std::size_t textCapacity = 1024;
constexpr std::size_t alternateStackSize = 64 * 1024;
// How long a handler waits for a terminal that takes no output before it ends the program
// anyway, the terminal left as it is.
constexpr long restoreLimitMs = 200;
constexpr long noLimit = -1;

enum class Kind { ending, crash, suspend };

struct HandledSignal {
    int signal;
    Kind kind;
};

// Every signal whose default action ends the process (the real-time ones aside), and the stop
// from the keyboard.
constexpr std::array handledSignals = {
    HandledSignal{SIGINT, Kind::ending},    HandledSignal{SIGTERM, Kind::ending},
    HandledSignal{SIGHUP, Kind::ending},    HandledSignal{SIGQUIT, Kind::ending},
    HandledSignal{SIGPIPE, Kind::ending},   HandledSignal{SIGALRM, Kind::ending},
    HandledSignal{SIGUSR1, Kind::ending},   HandledSignal{SIGUSR2, Kind::ending},
    HandledSignal{SIGXCPU, Kind::ending},   HandledSignal{SIGXFSZ, Kind::ending},
    HandledSignal{SIGVTALRM, Kind::ending}, HandledSignal{SIGPROF, Kind::ending},
    HandledSignal{SIGPOLL, Kind::ending},   HandledSignal{SIGPWR, Kind::ending},
    HandledSignal{SIGSEGV, Kind::crash},    HandledSignal{SIGABRT, Kind::crash},
    HandledSignal{SIGBUS, Kind::crash},     HandledSignal{SIGFPE, Kind::crash},
    HandledSignal{SIGILL, Kind::crash},     HandledSignal{SIGSYS, Kind::crash},
    HandledSignal{SIGTRAP, Kind::crash},    HandledSignal{SIGTSTP, Kind::suspend},
};

// An int-sized flag: lock-free on every machine Debian runs on, where a bool-sized one is not
// always (riscv64 has no byte-wide atomic operations).
using HandlerFlag = std::atomic<int>;
static_assert(HandlerFlag::is_always_lock_free, "the handlers need a lock-free flag");

struct SavedState {
    int fd = -1;        // the terminal the screen is drawn on: its modes are saved and set here
    int outputFd = -1;  // the same terminal opened again without blocking, else fd
    bool installed = false;
    termios shellModes{};
    termios programModes{};
    bool programModesSaved = false;
    char reset[textCapacity] = {};
    std::size_t resetLength = 0;
    char resume[textCapacity] = {};
    std::size_t resumeLength = 0;
    HandlerFlag resumed{0};
    std::array<struct sigaction, handledSignals.size()> previous{};  // found at install
    stack_t previousStack{};
    // The crash handlers run here: after a stack overflow the normal stack has no room left.
    alignas(16) char alternateStack[alternateStackSize] = {};
};

// The one place the signal handlers can reach.
SavedState state;

// Until the terminal's own strings are known: mouse reports off, attributes reset, cursor
// shown with the user's own shape, normal screen.
constexpr std::string_view genericReset =
    "\033[?1003l\033[?1002l\033[?1000l\033[?1006l\033[0m\033[0 q\033[?25h\033[?1049l";

long nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// Writes text to the terminal, waiting at most limitMs (noLimit: as long as it takes) for a
// terminal that takes no more output. Async-signal-safe.
void writeToTerminal(const char* text, std::size_t length, long limitMs) {
    const long deadline = nowMs() + limitMs;
    while (length > 0) {
        const ssize_t n = write(state.outputFd, text, length);
        if (n > 0) {
            text += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return;  // the terminal is gone
        int waitMs = -1;
        if (limitMs != noLimit) {
            const long left = deadline - nowMs();
            if (left <= 0) return;
            waitMs = static_cast<int>(left);
        }
        pollfd p{state.outputFd, POLLOUT, 0};
        poll(&p, 1, waitMs);
    }
}

// The reset text waits a bounded time for the terminal, and the modes are set at once
// (TCSANOW), not once the output has drained (TCSAFLUSH): a stalled terminal must not keep a
// signal from ending the program.
void restoreNow() {
    // Output stopped by the user (Ctrl+S) or another program would hold the reset back until
    // after the program has ended, and so for good.
    tcflow(state.fd, TCOON);
    writeToTerminal(state.reset, state.resetLength, restoreLimitMs);
    tcsetattr(state.fd, TCSANOW, &state.shellModes);
    tcflush(state.fd, TCIFLUSH);  // keys typed for the program are not for the shell
}

void setDisposition(int signal, void (*handler)(int), unsigned flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = static_cast<int>(flags);
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void changeMask(int how, int signal) {
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, signal);
    sigprocmask(how, &mask, nullptr);
}

void onEndingSignal(int signal) {
    restoreNow();
    // SA_RESETHAND has put back the default action: raising again ends the process by this
    // signal, so that the parent sees the conventional status.
    raise(signal);
}

void onSuspend(int) {
    const int savedErrno = errno;
    restoreNow();
    setDisposition(SIGTSTP, SIG_DFL, 0);
    changeMask(SIG_UNBLOCK, SIGTSTP);
    raise(SIGTSTP);  // stops here until SIGCONT
    // A further suspension waits until the program's modes and screen are back: the mask in
    // force before this handler, with SIGTSTP open, returns when it does.
    changeMask(SIG_BLOCK, SIGTSTP);
    setDisposition(SIGTSTP, onSuspend, SA_RESTART);
    if (state.programModesSaved) tcsetattr(state.fd, TCSANOW, &state.programModes);
    writeToTerminal(state.resume, state.resumeLength, noLimit);
    state.resumed.store(1);
    // A resume that lands between the last look for input and the wait must still end the wait.
    TerminalWake::wake();
    errno = savedErrno;
}

void setText(char* target, std::size_t& length, std::string_view text) {
    const std::size_t n = std::min(text.size(), textCapacity);
    std::memcpy(target, text.data(), n);
    length = n;
}

// Runs f with every caught signal blocked, so that no handler sees a half-written text.
template <typename F>
void withSignalsBlocked(F f) {
    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    f();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// The terminal behind fd opened once more, for output that must not block; fd where that
// fails. A descriptor of its own keeps the shared one (and so the shell's) blocking.
int openWithoutBlocking(int fd) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int again = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (again < 0) return fd;
    struct stat original {};
    struct stat opened {};
    if (fstat(fd, &original) != 0 || fstat(again, &opened) != 0 ||
        original.st_rdev != opened.st_rdev) {
        close(again);
        return fd;
    }
    return again;
}

}  // namespace

void TerminalRestore::install(int fd) {
    withSignalsBlocked([fd] {
        state.fd = fd;
        state.outputFd = openWithoutBlocking(fd);
        tcgetattr(fd, &state.shellModes);
        setText(state.reset, state.resetLength, genericReset);
        state.installed = true;
    });
    stack_t stack{};
    stack.ss_sp = state.alternateStack;
    stack.ss_size = sizeof state.alternateStack;
    sigaltstack(&stack, &state.previousStack);

    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, SIGWINCH);  // ncurses learns of resizes by it
    for (std::size_t i = 0; i < handledSignals.size(); ++i) {
        const auto [signal, kind] = handledSignals[i];
        sigaddset(&handled, signal);
        sigaction(signal, nullptr, &state.previous[i]);
        // A signal ignored from the start (nohup, a shell's background job) stays ignored; a
        // fault is never ignored.
        if (kind != Kind::crash && state.previous[i].sa_handler == SIG_IGN) continue;
        switch (kind) {
            case Kind::ending:
                setDisposition(signal, onEndingSignal, SA_RESETHAND | SA_NODEFER);
                break;
            case Kind::crash:
                setDisposition(signal, onEndingSignal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
                break;
            case Kind::suspend:
                setDisposition(signal, onSuspend, SA_RESTART);
                break;
        }
    }
    // A mask inherited from the parent would hold them back for good.
    sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

void TerminalRestore::setTexts(std::string_view reset, std::string_view resume) {
    withSignalsBlocked([&] {
        setText(state.reset, state.resetLength, reset);
        setText(state.resume, state.resumeLength, resume);
    });
}

void TerminalRestore::saveProgramModes() {
    withSignalsBlocked([] {
        tcgetattr(state.fd, &state.programModes);
        state.programModesSaved = true;
    });
}

bool TerminalRestore::takeResumed() {
    return state.resumed.exchange(0) != 0;
}

void TerminalRestore::emergency() {
    if (state.installed) restoreNow();
}

void TerminalRestore::endByHangUp() {
    if (state.installed) restoreNow();
    setDisposition(SIGHUP, SIG_DFL, 0);
    changeMask(SIG_UNBLOCK, SIGHUP);
    raise(SIGHUP);
    _exit(128 + SIGHUP);
}

void TerminalRestore::uninstall() {
    if (!state.installed) return;
    for (std::size_t i = 0; i < handledSignals.size(); ++i) {
        sigaction(handledSignals[i].signal, &state.previous[i], nullptr);
    }
    sigaltstack(&state.previousStack, nullptr);
    tcsetattr(state.fd, TCSAFLUSH, &state.shellModes);
    withSignalsBlocked([] {
        if (state.outputFd != state.fd) close(state.outputFd);
        state.outputFd = -1;
        state.installed = false;
    });
}

}  // namespace vk
