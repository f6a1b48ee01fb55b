// voltkit's message for a terminal type it cannot use quotes TERM with its controls made
// visible: a hostile TERM cannot retitle the terminal or write to its clipboard.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "pty_process.hpp"

namespace vk::test {
namespace {

TEST(TerminalTypeMessage, ShowsTheControlsOfTermAsEscapes) {
    // The message goes to standard error: here the terminal too, where the user would see it.
    PtyProcess voltkit(
        [] {
            setenv("TERM", "\x1b]0;PWNED\x07\x1b]52;c;eA==\x07", 1);
            // Under the sanitizers: ncurses keeps what it set up for a terminal type it refuses.
            const char* sanitizer = std::getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS",
                   (std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0").c_str(), 1);
            dup2(STDOUT_FILENO, STDERR_FILENO);
            execl(VOLTKIT_BINARY_DIR "/voltkit", "voltkit", static_cast<char*>(nullptr));
            _exit(127);
        },
        PtyOptions{});
    const std::optional<int> status = voltkit.waitExit();
    ASSERT_TRUE(status && WIFEXITED(*status)) << describeStatus(status);
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_NE(voltkit.output().find(
                  "cannot use the terminal type \"\\x1b]0;PWNED\\x07\\x1b]52;c;eA==\\x07\""),
              std::string::npos)
        << voltkit.output();
    EXPECT_EQ(voltkit.output().find("\x1b]"), std::string::npos)
        << "a control reached the terminal";
}

}  // namespace
}  // namespace vk::test
