/*
 * Turns a program's option table into its usage line, its help text and its argument parser, so
 * that what is printed and what is accepted come from one description. The parser walks the
 * arguments once, looks each name up in the table and hands the value to that option's taker,
 * which writes into variables the caller owns. Takers run as their arguments are met, so an error
 * further along leaves the earlier settings changed. Help and version are matched before the table
 * is searched.
 */
#include "app/command_line.hpp"

#include <algorithm>
#include <iostream>

#include "console/visible_text.hpp"

namespace vk {

namespace {

// The two options every program has, shown after its own.
struct BuiltIn {
    std::string_view shortForm;
    std::string_view longForm;
    std::string_view description;
};

constexpr BuiltIn helpOption{"-h", "--help", "print this help and exit"};
constexpr BuiltIn versionOption{"-V", "--version", "print the program's name and version and exit"};

// Serves both the usage line and the "needs a value" error: choices auto, kitty and sixel give
// "auto|kitty|sixel".
std::string valueShown(const CommandLineOption& option) {
    if (option.choices.empty()) return std::string(option.valueName);
    std::string shown;
    for (const std::string_view choice : option.choices) {
        if (!shown.empty()) shown += '|';
        shown += choice;
    }
    return shown;
}

std::string optionForm(const CommandLineOption& option) {
    std::string form = "--";
    form += option.name;
    if (!option.valueName.empty() || !option.choices.empty()) {
        form += ' ';
        form += valueShown(option);
    }
    return form;
}

// Either field alone makes an option take a value. optionForm tests the same condition, so the two
// must change together or the help will disagree with the parser.
bool takesValue(const CommandLineOption& option) {
    return !option.valueName.empty() || !option.choices.empty();
}

std::string choiceList(const std::vector<std::string_view>& choices) {
    std::string list;
    for (std::size_t n = 0; n < choices.size(); ++n) {
        // The last separator differs: a, b, c reads "a, b or c", and two choices read "a or b".
        if (n > 0) list += n + 1 == choices.size() ? " or " : ", ";
        list += choices[n];
    }
    return list;
}

const CommandLineOption* findOption(const CommandLineProgram& program, std::string_view name) {
    const auto found = std::find_if(program.options.begin(), program.options.end(),
                                    [&](const CommandLineOption& o) { return o.name == name; });
    // The pointer leads into program.options, so it holds only while that vector is alive and
    // unchanged. With duplicate names the first entry wins.
    return found == program.options.end() ? nullptr : &*found;
}

// Checks and hands one option its value; returns the error message, "" when accepted.
std::string takeValue(const CommandLineOption& option, const std::string& value) {
    // The choices are tested, exactly and with case, before the taker runs, so a taker never sees
    // a value outside its list.
    if (!option.choices.empty() &&
        std::find(option.choices.begin(), option.choices.end(), value) == option.choices.end()) {
        return "--" + std::string(option.name) + " must be " + choiceList(option.choices) +
               ", not '" + value + "'";
    }
    // An option with no taker accepts its value silently; calling an empty std::function would
    // throw.
    return option.take ? option.take(value) : std::string();
}

}  // namespace

std::string_view voltkitVersion() {
    return VOLTKIT_VERSION;
}

// The taker keeps a reference to flag, which must outlive it, but its own copy of value.
OptionTaker setsFlag(bool& flag, bool value) {
    return [&flag, value](const std::string&) {
        flag = value;
        return std::string();
    };
}

OptionTaker storesValue(std::string& field) {
    return [&field](const std::string& value) {
        field = value;
        return std::string();
    };
}

std::string usageLine(const CommandLineProgram& program) {
    std::string line = "Usage: " + std::string(program.name);
    for (const CommandLineOption& option : program.options) line += " [" + optionForm(option) + "]";
    line +=
        " [" + std::string(helpOption.longForm) + " | " + std::string(versionOption.longForm) + "]";
    return line;
}

std::string helpText(const CommandLineProgram& program) {
    struct Row {
        std::string form;
        std::string_view description;
    };
    std::vector<Row> rows;
    for (const CommandLineOption& option : program.options) {
        rows.push_back({optionForm(option), option.description});
    }
    for (const BuiltIn& builtIn : {helpOption, versionOption}) {
        rows.push_back({std::string(builtIn.shortForm) + ", " + std::string(builtIn.longForm),
                        builtIn.description});
    }
    // The widest form sets the column. With a width of 13, a form of 6 gets 13 - 6 + 2 = 9 blanks;
    // the maximum also keeps the unsigned subtraction from wrapping.
    std::size_t formWidth = 0;
    for (const Row& row : rows) formWidth = std::max(formWidth, row.form.size());

    std::string text = usageLine(program) + "\n\n" + std::string(program.about) + "\nOptions:\n";
    for (const Row& row : rows) {
        text += "  " + row.form + std::string(formWidth - row.form.size() + 2, ' ') +
                std::string(row.description) + "\n";
    }
    text += "\nFull manual: man " + std::string(program.name) + "\n";
    return text;
}

std::optional<int> parseCommandLine(const CommandLineProgram& program,
                                    std::span<char* const> arguments, std::ostream& out,
                                    std::ostream& err) {
    auto refuse = [&](const std::string& message) {
        // The message may quote the arguments: their controls are shown, not sent.
        err << program.name << ": " << visibleText(message) << "\n" << usageLine(program) << "\n";
        return commandLineUsageStatus;
    };
    bool optionsEnded = false;
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        const std::string argument = arguments[n];
        // Programs take no positional arguments, so an empty argument, a lone "-" and whatever
        // follows "--" (even "-h") are refused.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            return refuse("unexpected argument '" + argument + "'");
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Order decides: "--help --bogus" prints the help, while "--bogus --help" is refused at
        // its first argument.
        if (argument == helpOption.shortForm || argument == helpOption.longForm) {
            out << helpText(program);
            return 0;
        }
        if (argument == versionOption.shortForm || argument == versionOption.longForm) {
            out << program.name << " " << voltkitVersion() << "\n";
            return 0;
        }
        // Only the first '=' splits: "--keys=a=b" gives the name "--keys" and the value "a=b".
        // With none, find returns npos and substr keeps the whole argument.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const CommandLineOption* option =
            name.starts_with("--") ? findOption(program, std::string_view(name).substr(2))
                                   : nullptr;
        if (option == nullptr) return refuse("unknown option '" + name + "'");

        std::string value;
        if (equals != std::string::npos) {
            if (!takesValue(*option)) return refuse(name + " takes no value");
            value = argument.substr(equals + 1);
        } else if (takesValue(*option)) {
            if (n + 1 >= arguments.size()) {
                return refuse(name + " needs a value (" + valueShown(*option) + ")");
            }
            // The next argument is the value whatever it looks like, so "--keys --json" sets keys
            // to "--json". Advancing n keeps the loop from reading it again as an option.
            value = arguments[++n];
        }
        const std::string error = takeValue(*option, value);
        if (!error.empty()) return refuse(error);
    }
    return std::nullopt;
}

std::optional<int> parseCommandLine(const CommandLineProgram& program, int argc, char** argv) {
    const std::span<char* const> arguments(argv, static_cast<std::size_t>(argc));
    // argc can be 0, and then there is no program name to skip; subspan(1) on an empty span would
    // be undefined.
    return parseCommandLine(program, arguments.subspan(argc > 0 ? 1 : 0), std::cout, std::cerr);
}

}  // namespace vk
