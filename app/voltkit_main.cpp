// voltkit: the electronics calculator in a terminal.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

#include "platform/terminal/terminal_devices.hpp"
#include "platform/terminal/terminal_restore.hpp"
#include "shell/program.hpp"

namespace {

constexpr int statusUsage = 2;
constexpr int statusNoTerminal = 1;
constexpr int statusInternalError = 70;

constexpr std::string_view helpText =
    "Usage: voltkit [--graphics=MODE] | --help | --version\n"
    "\n"
    "VOLT_KIT, an electronics calculator on an 80 x 25 PC-style console screen.\n"
    "Choose an option from the menu with its digit or a mouse click.\n"
    "Ctrl+C is the user break: it ends the program from any screen.\n"
    "The terminal must be at least 80 x 25 cells; a larger one shows the screen centred.\n"
    "\n"
    "  --graphics=MODE  how the 320 x 200 graphics screen is shown:\n"
    "                   auto (the default): kitty where the terminal takes kitty images,\n"
    "                     else sixel, else braille; blocks on the Linux console\n"
    "                   kitty    pixels in the kitty graphics protocol\n"
    "                   sixel    pixels as sixel graphics\n"
    "                   braille  braille dots, 2 x 4 to a cell\n"
    "                   blocks   half and full blocks, for fonts without braille\n"
    "\n"
    "To run without a terminal (scripted keys, screens as text or PNG), use voltkit-script.\n";

constexpr std::string_view versionText = "voltkit (VOLT_KIT) 2.0.0\n";

[[noreturn]] void onTerminate() {
    vk::TerminalRestore::emergency();
    std::fputs("voltkit: internal error\n", stderr);
    std::_Exit(statusInternalError);
}

}  // namespace

constexpr std::string_view graphicsOption = "--graphics=";

int main(int argc, char** argv) {
    std::optional<vk::GraphicsMode> graphics;  // nothing: auto
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argc == 2 && argument == "--help") {
            std::fwrite(helpText.data(), 1, helpText.size(), stdout);
            return 0;
        }
        if (argc == 2 && argument == "--version") {
            std::fwrite(versionText.data(), 1, versionText.size(), stdout);
            return 0;
        }
        if (argument.rfind(graphicsOption, 0) == 0) {
            const std::string_view mode = argument.substr(graphicsOption.size());
            graphics = vk::graphicsModeNamed(mode);
            if (graphics || mode == "auto") continue;
            std::fprintf(stderr,
                         "voltkit: unknown graphics mode \"%.*s\" (auto, kitty, sixel, braille or "
                         "blocks)\n",
                         static_cast<int>(mode.size()), mode.data());
            return statusUsage;
        }
        std::fprintf(stderr, "voltkit: unknown argument \"%s\" (try voltkit --help)\n", argv[i]);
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
        vk::TerminalDevices devices(graphics);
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
