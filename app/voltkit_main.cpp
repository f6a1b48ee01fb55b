// voltkit: the electronics calculator in a terminal.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string_view>

#include "platform/terminal/terminal_devices.hpp"
#include "platform/terminal/terminal_restore.hpp"
#include "shell/program.hpp"

namespace {

constexpr int statusUsage = 2;
constexpr int statusNoTerminal = 1;
constexpr int statusInternalError = 70;

constexpr std::string_view helpText =
    "Usage: voltkit [--help | --version]\n"
    "\n"
    "VOLT_KIT, an electronics calculator on an 80 x 25 PC-style console screen.\n"
    "Choose an option from the menu with its digit or a mouse click.\n"
    "Ctrl+C is the user break: it ends the program from any screen.\n"
    "The terminal must be at least 80 x 25 cells.\n"
    "\n"
    "To run without a terminal (scripted keys, screens as text or PNG), use voltkit-script.\n";

constexpr std::string_view versionText = "voltkit (VOLT_KIT) 2.0.0\n";

[[noreturn]] void onTerminate() {
    vk::TerminalRestore::emergency();
    std::fputs("voltkit: internal error\n", stderr);
    std::_Exit(statusInternalError);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string_view argument = argv[1];
        if (argc == 2 && argument == "--help") {
            std::fwrite(helpText.data(), 1, helpText.size(), stdout);
            return 0;
        }
        if (argc == 2 && argument == "--version") {
            std::fwrite(versionText.data(), 1, versionText.size(), stdout);
            return 0;
        }
        std::fprintf(stderr, "voltkit: unknown argument \"%s\" (try voltkit --help)\n", argv[1]);
        return statusUsage;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs(
            "voltkit: standard input and output must be a terminal; "
            "to run from a script, use voltkit-script\n",
            stderr);
        return statusNoTerminal;
    }
    std::set_terminate(onTerminate);
    try {
        vk::TerminalDevices devices;
        int status = 0;
        try {
            status = vk::runProgram(devices);
        } catch (const std::exception& e) {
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
        return status;
    } catch (const vk::TerminalError& e) {
        std::fprintf(stderr, "voltkit: %s\n", e.what());
        return statusNoTerminal;
    }
}
