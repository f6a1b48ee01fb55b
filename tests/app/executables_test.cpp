// Every executable answers -h, --help, -V, --version and an unknown option in the one style.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "support/case_name.hpp"
#include "support/scratch_folder.hpp"

namespace vk {
namespace {

// Runs three programs through the shell with five arguments each and compares exit status,
// standard output and standard error with one shared format. everyProgramAndArgument crosses
// programs with arguments into Cases, the parameterized test turns a Case into a path under
// VOLTKIT_BINARY_DIR, and runExecutable hands back the status and both captured streams as a
// ProgramRun. The streams travel through files in a scratch folder created for that one run.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

ProgramRun runExecutable(const std::string& path, const std::string& argument) {
    const test::ScratchFolder folder;
    const std::string out = folder.file("out"), err = folder.file("err");
    // The shell splits this text unquoted, so the path and argument must hold no blanks or shell
    // characters. /dev/null gives a program that reads its input an immediate end of file instead
    // of a wait.
    const std::string command = std::string(VOLTKIT_TEST_EMULATOR) + " " + path + " " + argument +
                                " </dev/null >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    // Both files are read before folder goes out of scope. -1 lies outside the exit statuses 0 to
    // 255, so an abnormal end cannot pass for one.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

struct Case {
    std::string name;
    std::string program;
    std::string argument;
};

// Every program with every argument of the shared style.
std::vector<Case> everyProgramAndArgument() {
    std::vector<Case> cases;
    for (const char* program : {"voltkit", "voltkit-window", "voltkit-script"}) {
        for (const char* argument : {"-h", "--help", "-V", "--version", "--bogus"}) {
            std::string name = std::string(program) + "_" + argument;
            for (char& c : name) {
                // Googletest allows just letters, digits and underscores in these names:
                // "voltkit-window_--help" becomes "voltkit_window___help". The cast is needed
                // because isalnum is undefined for negative values.
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            }
            cases.push_back({name, program, argument});
        }
    }
    return cases;
}

class Executable : public ::testing::TestWithParam<Case> {};

TEST_P(Executable, AnswersInTheSharedStyle) {
    const std::string& name = GetParam().program;
    const std::string& argument = GetParam().argument;
    const std::string path = std::string(VOLTKIT_BINARY_DIR) + "/" + name;
    if (access(path.c_str(), X_OK) != 0) GTEST_SKIP() << path << " is not built";
    const ProgramRun run = runExecutable(path, argument);
    // The trailing blank keeps a usage line for "voltkit-window" from matching the prefix for
    // "voltkit".
    const std::string usagePrefix = "Usage: " + name + " ";

    if (argument == "-h" || argument == "--help") {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out.starts_with(usagePrefix)) << run.out;
        EXPECT_NE(run.out.find("\n  -h, --help "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\n  -V, --version "), std::string::npos) << run.out;
        EXPECT_TRUE(run.out.ends_with("\nFull manual: man " + name + "\n")) << run.out;
    } else if (argument == "-V" || argument == "--version") {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, name + " " + VOLTKIT_PROJECT_VERSION + "\n");
    } else {
        EXPECT_EQ(run.status, commandLineUsageStatus);
        EXPECT_EQ(run.out, "");
        const std::string first = name + ": unknown option '" + argument + "'\n";
        // An assertion, because substr below throws when err is shorter than first.
        ASSERT_TRUE(run.err.starts_with(first)) << run.err;
        const std::string rest = run.err.substr(first.size());
        EXPECT_TRUE(rest.starts_with(usagePrefix)) << rest;
        EXPECT_EQ(rest.find('\n'), rest.size() - 1) << rest;  // the usage line, nothing more
    }
}

INSTANTIATE_TEST_SUITE_P(All, Executable, ::testing::ValuesIn(everyProgramAndArgument()),
                         test::CaseName{});

}  // namespace
}  // namespace vk
