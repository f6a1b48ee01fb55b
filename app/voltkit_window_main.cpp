// voltkit-window: the electronics calculator in a window of its own.
#include <cstdio>
#include <exception>
#include <string_view>

#include "platform/window/window_devices.hpp"
#include "shell/program.hpp"

namespace {

constexpr int statusUsage = 2;
constexpr int statusNoWindow = 1;
constexpr int statusInternalError = 70;

constexpr std::string_view helpText =
    "Usage: voltkit-window [--full-screen] [--help | --version]\n"
    "\n"
    "VOLT_KIT, an electronics calculator on an 80 x 25 PC-style console screen, in a window.\n"
    "Choose an option from the menu with its digit or a mouse click.\n"
    "Ctrl+Break (or Ctrl+C) is the user break: it ends the program from any screen;\n"
    "closing the window does the same. Alt+Enter switches full screen on and off.\n"
    "\n"
    "  --full-screen   start on the whole screen (for projectors)\n";

constexpr std::string_view versionText = "voltkit-window (VOLT_KIT) 2.0.0\n";

}  // namespace

int main(int argc, char** argv) {
    vk::WindowOptions options;
    for (int n = 1; n < argc; ++n) {
        const std::string_view argument = argv[n];
        if (argc == 2 && argument == "--help") {
            std::fwrite(helpText.data(), 1, helpText.size(), stdout);
            return 0;
        }
        if (argc == 2 && argument == "--version") {
            std::fwrite(versionText.data(), 1, versionText.size(), stdout);
            return 0;
        }
        if (argument == "--full-screen" && !options.fullScreen) {
            options.fullScreen = true;
            continue;
        }
        std::fprintf(stderr,
                     "voltkit-window: unknown argument \"%s\" (try voltkit-window --help)\n",
                     argv[n]);
        return statusUsage;
    }
    try {
        vk::WindowDevices devices(options);
        const int status = vk::runProgram(devices);
        if (devices.keyboardBreakTaken()) std::fputs("*Break*\n", stdout);
        return status;
    } catch (const vk::WindowError& e) {
        std::fprintf(stderr, "voltkit-window: %s\n", e.what());
        return statusNoWindow;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "voltkit-window: internal error: %s\n", e.what());
        return statusInternalError;
    } catch (...) {
        std::fputs("voltkit-window: internal error\n", stderr);
        return statusInternalError;
    }
}
