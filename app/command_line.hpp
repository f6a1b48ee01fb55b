#pragma once
// One command-line style for every executable: a table of options per program, plus -h/--help,
// -V/--version, and one form of usage error for anything else.
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// The version every executable reports (the build's project version).
std::string_view voltkitVersion();

using OptionTaker = std::function<std::string(const std::string& value)>;

struct CommandLineOption {
    std::string_view name;         // without the dashes: "keys" for --keys
    std::string_view valueName;    // "FILE" when the option takes a value; empty for a switch
    std::string_view description;  // one line of the help
    // Takes the value (empty for a switch). Returns an error message, or "" when accepted.
    OptionTaker take;
    // When not empty, the only values accepted; the usage shows them in place of valueName.
    std::vector<std::string_view> choices = {};
};

// Takers for the common cases: a switch that sets flag to value; a value kept as it is given.
OptionTaker setsFlag(bool& flag, bool value = true);
OptionTaker storesValue(std::string& field);

struct CommandLineProgram {
    std::string_view name;   // "voltkit-script"
    std::string_view about;  // what the program is: whole lines, each ending in '\n'
    std::vector<CommandLineOption> options;
};

// "Usage: NAME [--option VALUE]... [--help | --version]"
std::string usageLine(const CommandLineProgram& program);
// The usage line, what the program is, every option on one line, and where the manual is.
std::string helpText(const CommandLineProgram& program);

constexpr int commandLineUsageStatus = 2;

// Reads the arguments after the program name, in order, values as "--name VALUE" or
// "--name=VALUE". Returns nothing when the program should run; otherwise the status to exit with
// at once: 0 after --help (help on out) or --version ("NAME VERSION" on out), 2 after a usage
// error (one line naming it, then the usage line, on err).
std::optional<int> parseCommandLine(const CommandLineProgram& program,
                                    std::span<char* const> arguments, std::ostream& out,
                                    std::ostream& err);

// parseCommandLine on main's argc/argv with std::cout and std::cerr.
std::optional<int> parseCommandLine(const CommandLineProgram& program, int argc, char** argv);

}  // namespace vk
