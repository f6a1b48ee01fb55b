#include "platform/terminal/terminal_restore.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace vk {

namespace {

constexpr std::size_t textCapacity = 1024;

struct SavedState {
    int fd = -1;
    bool installed = false;
    termios shellModes{};
    termios programModes{};
    bool programModesSaved = false;
    char reset[textCapacity] = {};
    std::size_t resetLength = 0;
    char resume[textCapacity] = {};
    std::size_t resumeLength = 0;
    volatile sig_atomic_t resumed = 0;
};

// The one place the signal handlers can reach.
SavedState state;

constexpr std::array endingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr std::array crashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Until the terminal's own strings are known: mouse reports off, attributes reset, cursor
// shown with its default shape, normal screen.
constexpr std::string_view genericReset =
    "\033[?1003l\033[?1002l\033[?1000l\033[?1006l\033[0m\033[0 q\033[?25h\033[?1049l";

void writeAll(const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(state.fd, text, length);
        if (n <= 0) return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

void restoreNow() {
    writeAll(state.reset, state.resetLength);
    tcsetattr(state.fd, TCSAFLUSH, &state.shellModes);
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
    struct sigaction dflt {};
    dflt.sa_handler = SIG_DFL;
    sigemptyset(&dflt.sa_mask);
    sigaction(SIGTSTP, &dflt, nullptr);
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &mask, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    struct sigaction again {};
    again.sa_handler = onSuspend;
    sigemptyset(&again.sa_mask);
    sigaction(SIGTSTP, &again, nullptr);
    if (state.programModesSaved) tcsetattr(state.fd, TCSAFLUSH, &state.programModes);
    writeAll(state.resume, state.resumeLength);
    state.resumed = 1;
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

void setHandler(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

void TerminalRestore::install(int fd) {
    withSignalsBlocked([fd] {
        state.fd = fd;
        tcgetattr(fd, &state.shellModes);
        setText(state.reset, state.resetLength, genericReset);
        state.installed = true;
    });
    for (int s : endingSignals) setHandler(s, onEndingSignal, SA_RESETHAND | SA_NODEFER);
    for (int s : crashSignals) setHandler(s, onEndingSignal, SA_RESETHAND | SA_NODEFER);
    setHandler(SIGTSTP, onSuspend, SA_RESTART);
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
    if (!state.resumed) return false;
    state.resumed = 0;
    return true;
}

void TerminalRestore::emergency() {
    if (state.installed) restoreNow();
}

void TerminalRestore::uninstall() {
    if (!state.installed) return;
    for (int s : endingSignals) setHandler(s, SIG_DFL, 0);
    for (int s : crashSignals) setHandler(s, SIG_DFL, 0);
    setHandler(SIGTSTP, SIG_DFL, 0);
    tcsetattr(state.fd, TCSAFLUSH, &state.shellModes);
    state.installed = false;
}

}  // namespace vk
