/*
 * Turns signals into bytes in a non-blocking pipe that a poll can wait on. The resize handler sets
 * a flag and then writes a byte; takeResized() empties the pipe and reports the flag.
 */
#include "platform/terminal/terminal_wake.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace vk {

namespace {

struct WakeState {
    int read = -1;
    int write = -1;
    volatile sig_atomic_t resized = 0;
};

// The one place the signal handler can reach.
WakeState state;

void onResize(int) {
    state.resized = 1;
    TerminalWake::wake();
}

}  // namespace

void TerminalWake::install() {
    if (state.read >= 0) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    state.read = fds[0];
    state.write = fds[1];
    struct sigaction action {};
    action.sa_handler = onResize;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
}

void TerminalWake::uninstall() {
    if (state.read < 0) return;
    // The handler goes first, so that a late resize cannot write to a closed descriptor.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
    close(state.read);
    close(state.write);
    state.read = state.write = -1;
}

int TerminalWake::descriptor() {
    return state.read;
}

void TerminalWake::wake() {
    if (state.write < 0) return;
    // The interrupted code may be about to read errno, which write can change.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already wakes the reader.
    [[maybe_unused]] const ssize_t n = ::write(state.write, &byte, 1);
    errno = savedErrno;
}

bool TerminalWake::takeResized() {
    if (state.read >= 0) {
        char buffer[64];
        // Drained before the flag is read: a resize arriving after the drain leaves a byte behind,
        // so the next poll still wakes.
        while (::read(state.read, buffer, sizeof buffer) > 0) {
        }
    }
    if (!state.resized) return false;
    state.resized = 0;
    return true;
}

}  // namespace vk
