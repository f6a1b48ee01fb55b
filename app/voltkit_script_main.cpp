// voltkit-script: runs the program from a key script and prints the screens it asks for.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/script/script_driver.hpp"

namespace {

constexpr const char* usage =
    "usage: voltkit-script [--keys FILE] [--no-pointer] [--json] [--png PREFIX] "
    "[--timeout SECONDS]\n";

using Arguments = vk::DriverSettings;

[[noreturn]] void refuse(const std::string& message) {
    std::cerr << "voltkit-script: " << message << "\n" << usage;
    std::exit(vk::exitBadInput);
}

double parseSeconds(const std::string& text) {
    std::size_t end = 0;
    double seconds = 0;
    try {
        seconds = std::stod(text, &end);
    } catch (const std::exception&) {
        end = 0;
    }
    if (end != text.size() || !(seconds > 0) || seconds > 1e6) {
        refuse("--timeout needs a number of seconds above 0, not '" + text + "'");
    }
    return seconds;
}

Arguments parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) refuse(option + " needs a value");
            return argv[++i];
        };
        if (option == "--keys") {
            arguments.keysFile = value();
        } else if (option == "--no-pointer") {
            arguments.options.pointer = false;
        } else if (option == "--json") {
            arguments.json = true;
        } else if (option == "--png") {
            arguments.pngPrefix = value();
        } else if (option == "--timeout") {
            arguments.options.timeoutSeconds = parseSeconds(value());
        } else if (option == "--help" || option == "-h") {
            std::cout << usage;
            std::exit(vk::exitPlayed);
        } else {
            refuse("unknown option '" + option + "'");
        }
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    return vk::runScriptDriver(parseArguments(argc, argv));
}
