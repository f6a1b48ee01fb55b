#pragma once
// The self-pipe that wakes the wait for input: a resize (SIGWINCH) or any other signal whose
// handler calls wake() makes the pipe readable, so that a poll with no time-out ends.
namespace vk {

// Signal handlers can reach only static storage, so the pipe is one per process.
class TerminalWake {
  public:
    // Opens the pipe and catches SIGWINCH. Call before the terminal is opened, so that ncurses
    // leaves SIGWINCH alone.
    static void install();
    // Closes the pipe and puts back the default SIGWINCH handling.
    static void uninstall();
    // The descriptor to poll for reading; -1 when not installed.
    static int descriptor();
    // Async-signal-safe: makes the descriptor readable.
    static void wake();
    // Empties the pipe; true when the terminal was resized since the last call.
    static bool takeResized();
};

}  // namespace vk
