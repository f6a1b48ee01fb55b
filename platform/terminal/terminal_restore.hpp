#pragma once
// Puts the terminal back as it was on every way out: normal exit, signals, crashes, hang-ups.
#include <string_view>

namespace vk {

// Signal handlers can reach only static storage, so this state is one per process.
class TerminalRestore {
  public:
    // Saves the modes of the terminal the screen is drawn on (fd) and catches the signals that
    // end, crash or suspend the program, except those it was started with ignored. Unblocks
    // them. Call before the terminal is opened, so that ncurses installs no handlers of its own.
    static void install(int fd);
    // The text that undoes everything the program turned on, and the text that turns it on
    // again when the program continues after a suspension. Each at most 1 KiB.
    static void setTexts(std::string_view reset, std::string_view resume);
    // The modes the program runs in, set again when it continues after a suspension.
    static void saveProgramModes();
    // True once after the program was suspended and continued: the screen must be drawn anew.
    static bool takeResumed();
    // Writes the reset text and puts back the saved modes (for a crash or std::terminate).
    static void emergency();
    // The terminal hung up: restores what it can and ends the process as a hang-up does,
    // whatever the disposition and mask of SIGHUP.
    [[noreturn]] static void endByHangUp();
    // Puts back the saved modes and the signal handling found at install (the terminal was
    // closed).
    static void uninstall();
};

}  // namespace vk
