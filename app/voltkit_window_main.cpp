// voltkit-window: the electronics calculator in a window of its own.
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/command_line.hpp"
#include "platform/window/window_devices.hpp"
#include "shell/program.hpp"

namespace {

constexpr int statusNoWindow = 1;
constexpr int statusInternalError = 70;

constexpr std::string_view about =
    "VOLT_KIT, an electronics calculator on an 80 x 25 PC-style console screen, in a window.\n"
    "Choose an option from the menu with its digit or a mouse click.\n"
    "Ctrl+Break (or Ctrl+C) is the user break: it ends the program from any screen;\n"
    "closing the window does the same. Alt+Enter switches full screen on and off.\n";

}  // namespace

int main(int argc, char** argv) {
    vk::WindowOptions options;
    // The taker writes into options by reference, so parsing must finish before options is handed
    // to WindowDevices.
    const vk::CommandLineProgram program{
        "voltkit-window",
        about,
        {{"full-screen", "", "start on the whole screen (for projectors)",
          vk::setsFlag(options.fullScreen)}}};
    if (const auto status = vk::parseCommandLine(program, argc, argv)) return *status;
    // Handlers are tried in order, so WindowError stands before std::exception to keep its own
    // status of 1. An exception destroys devices before any handler prints, because they are
    // declared inside the try.
    try {
        vk::WindowDevices devices(options);
        const int status = vk::runProgram(devices);
        // Reached only when runProgram returns normally; the mark goes to standard output and does
        // not alter the status.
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
