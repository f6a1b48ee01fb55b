// The terminal is restored by the crash handlers even when the crash is a stack overflow.
#include "platform/terminal/terminal_restore.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "pty_process.hpp"

namespace vk::test {
namespace {

// Recurses until the stack is exhausted; the limit is never reached, but the compiler cannot
// know that.
int exhaustStack(int depth, const volatile int& limit) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth == limit) return frame[0];
    return exhaustStack(depth + 1, limit) + frame[0];
}

TEST(CrashHandler, RestoresTheTerminalOnStackOverflow) {
    PtyProcess p(
        [] {
            TerminalRestore::install(STDOUT_FILENO);
            TerminalRestore::setTexts("<reset>", "<resume>");
            // A small stack overflows at once, also where the shell's limit is unlimited.
            const rlimit stack{1 << 20, 1 << 20};
            setrlimit(RLIMIT_STACK, &stack);
            const volatile int limit = INT_MAX;
            _exit(exhaustStack(0, limit));
        },
        {});
    const auto status = p.waitExit();
    ASSERT_TRUE(status && WIFSIGNALED(*status)) << describeStatus(status);
    EXPECT_EQ(WTERMSIG(*status), SIGSEGV) << describeStatus(status);
    EXPECT_NE(p.output().find("<reset>"), std::string::npos)
        << "the terminal got: \"" << p.output() << "\"";
}

}  // namespace
}  // namespace vk::test
