#include "platform/script/script_driver.hpp"

#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/script/script_input.hpp"
#include "platform/script/script_parser.hpp"
#include "platform/script/shot_output.hpp"
#include "platform/script/stall_watchdog.hpp"

#ifdef __EMSCRIPTEN__
// Node's own answer: the WebAssembly C library takes every standard stream for a terminal.
EM_JS(int, vkStandardInputIsTerminal, (), { return require("tty").isatty(0) ? 1 : 0; });
#endif

namespace vk {

namespace {

bool standardInputIsTerminal() {
#ifdef __EMSCRIPTEN__
    return vkStandardInputIsTerminal() != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

void report(std::string_view message) {
    std::fprintf(stderr, "voltkit-script: %.*s\n", static_cast<int>(message.size()),
                 message.data());
}

// A program that stops calling the devices at all is ended by the watchdog; it waits longer than
// the devices' own time out, which shows the screen as it stands.
std::chrono::milliseconds watchdogLimit(double timeoutSeconds) {
    return std::chrono::milliseconds(static_cast<long long>((2 * timeoutSeconds + 5) * 1000));
}

// Runs in a signal handler: only write() and _Exit().
[[noreturn]] void stoppedResponding(void*) {
    constexpr std::string_view message = "voltkit-script: the program stopped responding\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, message.data(), message.size());
    std::_Exit(exitTimeout);
}

}  // namespace

int runScriptDriver(const DriverSettings& settings) {
    StallWatchdog watchdog(watchdogLimit(settings.options.timeoutSeconds), stoppedResponding);
    ScriptOptions options = settings.options;
    options.progressNoted = [&watchdog] { watchdog.noteProgress(); };
    if (settings.keysFile.empty() && standardInputIsTerminal()) {
        report(
            "reading a key script from standard input; end it with Ctrl+D on a line of its "
            "own (voltkit-script --help for more)");
    }
    try {
        ScriptBytes read = scriptBytes(settings.keysFile);
        ShotOutput output(stdout, "standard output", settings.json, settings.pngPrefix);
        KeyScriptReader script([&watchdog, read](char* buffer, std::size_t size) {
            const StallWatchdog::Hold hold(watchdog);
            return read(buffer, size);
        });
        const ScriptEnd end =
            playScript(std::move(script), options, [&](const Shot& shot, const TextScreen& screen) {
                const StallWatchdog::Hold hold(watchdog);
                output.write(shot, screen);
            });
        if (!output.pngFailure().empty()) {
            report(output.pngFailure());
            return exitIoFailed;
        }
        return end == ScriptEnd::timedOut ? exitTimeout : exitPlayed;
    } catch (const ScriptError& error) {
        report(error.what());
        return exitBadInput;
    } catch (const ScriptIoError& error) {
        report(error.what());
        return exitIoFailed;
    }
}

}  // namespace vk
