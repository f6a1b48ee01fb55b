// voltkit: the electronics calculator in a terminal.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.hpp"
#include "platform/terminal/terminal_devices.hpp"
#include "platform/terminal/terminal_restore.hpp"
#include "shell/program.hpp"

namespace {

constexpr int statusNoTerminal = 1;
constexpr int statusInternalError = 70;

constexpr std::string_view about =
    "VOLT_KIT, an electronics calculator on an 80 x 25 PC-style console screen, in this\n"
    "terminal. Choose an option from the menu with its digit or a mouse click.\n"
    "Ctrl+C is the user break: it ends the program from any screen.\n"
    "The terminal must be at least 80 x 25 cells; a larger one shows the screen centred.\n"
    "The graphics screen shows as pixels in the kitty graphics protocol where the terminal\n"
    "takes it, else as sixel graphics, else in braille dots; on the Linux console in half and\n"
    "full blocks. --graphics chooses one of these instead of auto (a pixel mode the\n"
    "terminal did not report is noted on standard error after the program).\n"
    "To run without a terminal (scripted keys, screens as text or PNG), use voltkit-script.\n";

// A terminate handler must not return. _Exit ends the process without running destructors or
// atexit handlers, so the terminal is dealt with here explicitly, before the message is written.
[[noreturn]] void onTerminate() {
    vk::TerminalRestore::emergency();
    std::fputs("voltkit: internal error\n", stderr);
    std::_Exit(statusInternalError);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<vk::GraphicsMode> graphics;  // nothing: auto
    const vk::CommandLineProgram program{"voltkit",
                                         about,
                                         {{"graphics",
                                           "MODE",
                                           "how the graphics screen is shown (default auto)",
                                           [&graphics](const std::string& value) {
                                               // The parser has already refused values outside the
                                               // five choices below, so this taker has no error of
                                               // its own to report.
                                               graphics = vk::graphicsModeNamed(value);
                                               return std::string();
                                           },
                                           {"auto", "kitty", "sixel", "braille", "blocks"}}}};
    // Parsing comes before the terminal test, so --help and --version also work with their output
    // sent to a file or a pipe.
    if (const auto status = vk::parseCommandLine(program, argc, argv)) return *status;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs(
            "voltkit: standard input and output must be a terminal; "
            "to run from a script, use voltkit-script\n",
            stderr);
        return statusNoTerminal;
    }
    // Installed before the devices exist: an exception from their constructor that is not a
    // TerminalError matches no handler below and ends in onTerminate.
    std::set_terminate(onTerminate);
    try {
        vk::TerminalDevices devices(graphics);
        int status = 0;
        // The inner try keeps devices in scope for its handlers. Caught only outside, an exception
        // would have destroyed them already, and there would be nothing left to close before
        // printing.
        try {
            status = vk::runProgram(devices);
        } catch (const std::exception& e) {
            // Closing comes before the message, so that the text is written after the devices have
            // let go of the terminal. The destructor alone would run only at the return, after the
            // printing.
            devices.close();
            std::fprintf(stderr, "voltkit: internal error: %s\n", e.what());
            return statusInternalError;
        } catch (...) {
            devices.close();
            std::fputs("voltkit: internal error\n", stderr);
            return statusInternalError;
        }
        devices.close();
        if (devices.breakTaken()) std::fputs("*Break*\n", stdout);
        // The note is for information: it goes to standard error after the devices are closed and
        // leaves the exit status as runProgram gave it.
        if (const std::string note = devices.unreportedGraphics(); !note.empty()) {
            std::fprintf(stderr, "voltkit: %s\n", note.c_str());
        }
        return status;
    } catch (const vk::TerminalError& e) {
        std::fprintf(stderr, "voltkit: %s\n", e.what());
        return statusNoTerminal;
    }
}
