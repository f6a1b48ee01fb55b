// The shared command-line parser: option tables, values, choices, help, version, usage errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.hpp"

namespace vk {
namespace {

struct Settings {
    bool quiet = false;
    std::string file;
    std::string mode;
};

// One option of each kind: a flag, a free value, a value from a list of choices, and one checked
// by a function. The setters write into settings, so that object must outlive the parse.
CommandLineProgram testProgram(Settings& settings) {
    return {"tool",
            "A tool for tests.\n",
            {{"quiet", "", "say less", setsFlag(settings.quiet)},
             {"file", "FILE", "read FILE", storesValue(settings.file)},
             {"mode", "", "how to draw", storesValue(settings.mode), {"fast", "exact"}},
             {"even", "N", "an even number", [](const std::string& value) {
                  // An empty result accepts the value; other text is the error message. '4' gives
                  // 4 % 2 = 0, while byte 7 gives (7 - 48) % 2 = -1 and is refused.
                  return value.size() == 1 && (value[0] - '0') % 2 == 0
                             ? std::string()
                             : "--even needs an even digit, not '" + value + "'";
              }}}};
}

struct Parse {
    // Empty when the program should go on, otherwise the status to exit with.
    std::optional<int> status;
    std::string out;
    std::string err;
    Settings settings;
};

Parse parse(std::vector<std::string> words) {
    Parse result;
    std::vector<char*> arguments;
    // By reference, since the pointers lead into words itself and a copy would be gone before the
    // parser reads it. No program name stands in front.
    for (std::string& word : words) arguments.push_back(word.data());
    std::ostringstream out;
    std::ostringstream err;
    result.status = parseCommandLine(testProgram(result.settings), arguments, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// The value names come from the table: FILE and N as given, the choices joined by |, and nothing
// for a flag.
const std::string usage =
    "Usage: tool [--quiet] [--file FILE] [--mode fast|exact] [--even N] [--help | --version]\n";

TEST(CommandLine, OptionsReachTheirSettingsInEitherValueForm) {
    // Covers a value as the next word, with a space in it, and values joined by =.
    const Parse run = parse({"--quiet", "--file", "a b", "--mode=exact", "--even=4"});
    EXPECT_EQ(run.status, std::nullopt);
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_TRUE(run.settings.quiet);
    EXPECT_EQ(run.settings.file, "a b");
    EXPECT_EQ(run.settings.mode, "exact");

    const Parse none = parse({});
    EXPECT_EQ(none.status, std::nullopt);
    EXPECT_FALSE(none.settings.quiet);
    EXPECT_EQ(parse({"--file=", "--"}).status, std::nullopt);  // an empty value is a value
}

TEST(CommandLine, UsageErrorsNameTheProblemThenShowTheUsageLine) {
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    // Names must match in full, so --qui is not taken for --quiet. After -- even a known option is
    // an argument, which this tool does not take. Parsing stops at the first error, so --help
    // after --bogus prints no help.
    const Case cases[] = {
        {{"--bogus"}, "tool: unknown option '--bogus'"},
        {{"-x"}, "tool: unknown option '-x'"},
        {{"--bogus=1"}, "tool: unknown option '--bogus'"},
        {{"--qui"}, "tool: unknown option '--qui'"},
        {{"file.txt"}, "tool: unexpected argument 'file.txt'"},
        {{"--", "--quiet"}, "tool: unexpected argument '--quiet'"},
        {{"--file"}, "tool: --file needs a value (FILE)"},
        {{"--quiet=yes"}, "tool: --quiet takes no value"},
        {{"--mode", "slow"}, "tool: --mode must be fast or exact, not 'slow'"},
        {{"--even", "3"}, "tool: --even needs an even digit, not '3'"},
        {{"--quiet", "--bogus", "--help"}, "tool: unknown option '--bogus'"},
        // Quoted arguments show their controls as escapes, whoever wrote the message.
        {{"\x1b]0;PWNED\x07"}, "tool: unexpected argument '\\x1b]0;PWNED\\x07'"},
        {{"--\x1b[2J"}, "tool: unknown option '--\\x1b[2J'"},
        {{"--mode", "\x9b[31m"}, "tool: --mode must be fast or exact, not '\\x9b[31m'"},
        {{"--even=\x07"}, "tool: --even needs an even digit, not '\\x07'"},
    };
    for (const Case& c : cases) {
        const Parse run = parse(c.words);
        EXPECT_EQ(run.status, commandLineUsageStatus) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        // Compared whole, so a second message or a missing usage line fails too.
        EXPECT_EQ(run.err, c.message + "\n" + usage);
    }
}

TEST(CommandLine, HelpListsEveryOptionOnOneLineAndTheManual) {
    for (const char* word : {"-h", "--help"}) {
        // Help ends the parse where it stands: the --bogus after it is not reported.
        const Parse run = parse({"--quiet", word, "--bogus"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        // The descriptions start two spaces after the longest entry, --mode fast|exact, so a
        // longer entry would shift every row.
        EXPECT_EQ(run.out,
                  usage +
                      "\n"
                      "A tool for tests.\n"
                      "\n"
                      "Options:\n"
                      "  --quiet            say less\n"
                      "  --file FILE        read FILE\n"
                      "  --mode fast|exact  how to draw\n"
                      "  --even N           an even number\n"
                      "  -h, --help         print this help and exit\n"
                      "  -V, --version      print the program's name and version and exit\n"
                      "\n"
                      "Full manual: man tool\n");
    }
}

TEST(CommandLine, VersionIsTheNameAndTheProjectVersion) {
    for (const char* word : {"-V", "--version"}) {
        const Parse run = parse({word});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "tool " + std::string(voltkitVersion()) + "\n");
        EXPECT_EQ(run.err, "");
    }
    // The loop builds its expectation from voltkitVersion() itself, so only this line would notice
    // a wrong version.
    EXPECT_EQ(voltkitVersion(), VOLTKIT_PROJECT_VERSION);
}

}  // namespace
}  // namespace vk
