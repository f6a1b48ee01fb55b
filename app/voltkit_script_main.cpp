// voltkit-script: runs the program from a key script and prints the screens it asks for.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/command_line.hpp"
#include "platform/script/script_driver.hpp"

namespace {

constexpr std::string_view about =
    "Runs VOLT_KIT from start-up with its keyboard and pointer played from a key script, and\n"
    "prints the screens the script asks for with {Shot NAME}, and once more at its end: as\n"
    "text, as JSON, or as PNG pictures. A newline in the script is Enter; {Click R C} clicks\n"
    "on text row R, column C.\n"
    "Exit status: 0 when the script was played to its end, 2 for a bad option or script,\n"
    "3 when the script could not be read or a shot written, 4 when the program stopped\n"
    "taking input for longer than the time out.\n";

using Arguments = vk::DriverSettings;

// Writes seconds only when the whole text is a valid number, so a refused value leaves the earlier
// setting alone. The returned message becomes a usage error in the parser.
std::string takeSeconds(const std::string& text, double& seconds) {
    std::size_t end = 0;
    double value = 0;
    try {
        // stod throws when there is no number ("abc") or it is out of range ("1e999"). It stops
        // quietly at trailing text, which is why end is kept.
        value = std::stod(text, &end);
    } catch (const std::exception&) {
        end = 0;
    }
    // "5s" fails because end is 1 and the size 2; empty text passes that test but leaves value at
    // 0. Writing !(value > 0) also refuses NaN, and the upper limit refuses infinity.
    if (end != text.size() || !(value > 0) || value > 1e6) {
        return "--timeout needs a number of seconds above 0, not '" + text + "'";
    }
    seconds = value;
    return "";
}

// The options into arguments; a help, version or usage error ends the process here.
void parseArguments(int argc, char** argv, Arguments& arguments) {
    // The takers hold references into arguments, which belongs to the caller and so outlives this
    // table.
    const vk::CommandLineProgram program{
        "voltkit-script",
        about,
        {{"keys", "FILE", "read the key script from FILE (default: standard input)",
          vk::storesValue(arguments.keysFile)},
         {"no-pointer", "", "run with no pointer driver; the script's pointer actions are ignored",
          vk::setsFlag(arguments.options.pointer, false)},
         {"json", "", "print each shot as one JSON object per line", vk::setsFlag(arguments.json)},
         {"png", "PREFIX", "also write each shot as the picture PREFIX-NAME.png",
          vk::storesValue(arguments.pngPrefix)},
         {"timeout", "SECONDS",
          "give up when the program stops taking input this long (default 10)",
          [&](const std::string& value) {
              return takeSeconds(value, arguments.options.timeoutSeconds);
          }}}};
    if (const auto status = vk::parseCommandLine(program, argc, argv)) {
        // The help or the version went to standard output: it must have arrived.
        if (*status == 0 && std::fflush(stdout) != 0) {
            std::perror("voltkit-script: cannot write to standard output");
            std::exit(vk::exitIoFailed);
        }
        std::exit(*status);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    parseArguments(argc, argv, arguments);
#if !VOLTKIT_HAS_PNG
    // The option stays in the table and the help of every build, so it is refused here, before any
    // of the script is played.
    if (!arguments.pngPrefix.empty()) {
#ifdef __EMSCRIPTEN__
        std::cerr << "voltkit-script: --png is not available in the WebAssembly build\n";
#else
        std::cerr << "voltkit-script: --png is not available in this build, which was made "
                     "without libpng (VOLTKIT_SCRIPT_ONLY)\n";
#endif
        return vk::exitBadInput;
    }
#endif
    return vk::runScriptDriver(arguments);
}
