// voltkit on a pseudo terminal: every way out leaves the terminal as it was found, a signal
// ends the program with its own status, and a terminal that hangs up ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <memory>
#include <string>

#include "pty_process.hpp"

namespace vk::test {
namespace {

constexpr std::string_view optionTwoShown = "Enter two known values";
constexpr std::string_view alternateScreenOn = "\033[?1049h";
constexpr std::string_view alternateScreenOff = "\033[?1049l";

// The DEC private modes voltkit turns on: the alternate screen, mouse reports (buttons, motion,
// SGR encoding) and application cursor keys. The cursor (25) it hides.
constexpr int programModes[] = {1049, 1000, 1003, 1006, 1};

bool modeOn(const std::map<int, bool>& modes, int mode) {
    const auto m = modes.find(mode);
    return m != modes.end() && m->second;
}

void expectProgramModes(std::string_view output) {
    const auto modes = privateModes(output);
    for (int mode : programModes) EXPECT_TRUE(modeOn(modes, mode)) << "mode " << mode << " is off";
    EXPECT_FALSE(modeOn(modes, 25)) << "the cursor shows";
}

void expectRestored(std::string_view output) {
    const auto modes = privateModes(output);
    for (int mode : programModes)
        EXPECT_FALSE(modeOn(modes, mode)) << "mode " << mode << " left on";
    EXPECT_TRUE(modeOn(modes, 25)) << "the cursor left hidden";
}

bool endedBy(std::optional<int> status, int signal) {
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
}

std::unique_ptr<PtyProcess> startAtMenu(const PtyOptions& options) {
    auto p = std::make_unique<PtyProcess>(voltkit, options);
    EXPECT_TRUE(p->waitForOutput(menuShown)) << "no menu; the terminal got: " << p->output();
    return p;
}

std::string signalName(const testing::TestParamInfo<int>& info) {
    return sigabbrev_np(info.param);
}

// Started as `voltkit < /dev/tty`: standard input cannot be written to, yet every ending
// signal leaves the terminal restored and ends the program by that signal.
class EndingSignal : public testing::TestWithParam<int> {};

TEST_P(EndingSignal, RestoresTheTerminalWhenInputIsReadOnly) {
    PtyOptions options;
    options.inputReadOnly = true;
    auto p = startAtMenu(options);
    expectProgramModes(p->output());
    p->signal(GetParam());
    const auto status = p->waitExit();
    EXPECT_TRUE(endedBy(status, GetParam())) << describeStatus(status);
    expectRestored(p->output());
}

// A mask inherited from the parent does not hold back the signals the program handles.
TEST_P(EndingSignal, EndsTheProgramWhenBlockedAtStart) {
    PtyOptions options;
    options.blocked = {GetParam()};
    auto p = startAtMenu(options);
    p->signal(GetParam());
    const auto status = p->waitExit();
    EXPECT_TRUE(endedBy(status, GetParam())) << describeStatus(status);
    expectRestored(p->output());
}

// Every signal whose default action ends the program, the real-time ones aside.
INSTANTIATE_TEST_SUITE_P(Terminal, EndingSignal,
                         testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGPIPE,
                                         SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                         SIGPROF, SIGPOLL, SIGPWR, SIGABRT, SIGBUS, SIGFPE, SIGILL,
                                         SIGSYS, SIGTRAP),
                         signalName);

// Output stopped (Ctrl+S, or TCOOFF from another program) when the program ends: the reset is
// not lost, it is there once the output goes again.
struct StoppedOutputCase {
    const char* name;
    std::string_view keys;  // typed at the menu, or
    int signal;             // sent
};

void PrintTo(const StoppedOutputCase& way, std::ostream* out) {
    *out << way.name;
}

class StoppedOutput : public testing::TestWithParam<StoppedOutputCase> {};

TEST_P(StoppedOutput, StillGetsTheReset) {
    auto p = startAtMenu({});
    ASSERT_TRUE(p->waitSleeping()) << "still drawing the menu";
    p->stallOutput(true);
    p->type(GetParam().keys);
    if (GetParam().signal != 0) p->signal(GetParam().signal);
    const auto status = p->waitExit();
    EXPECT_TRUE(status) << "the program did not end";
    expectRestored(p->output());
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, StoppedOutput,
    testing::Values(StoppedOutputCase{"Quit", "9", 0}, StoppedOutputCase{"Break", "\003", 0},
                    StoppedOutputCase{"Term", "", SIGTERM}, StoppedOutputCase{"Alrm", "", SIGALRM}),
    [](const testing::TestParamInfo<StoppedOutputCase>& way) { return way.param.name; });

TEST(Suspension, RestoresAndResumesWhenInputIsReadOnly) {
    PtyOptions options;
    options.controllingTerminal = false;
    options.inputReadOnly = true;
    auto p = startAtMenu(options);
    p->signal(SIGTSTP);
    ASSERT_TRUE(p->waitStopped());
    ASSERT_TRUE(p->waitForOutput(alternateScreenOff));
    expectRestored(p->output());

    const std::size_t continued = p->output().size();
    p->signal(SIGCONT);
    ASSERT_TRUE(p->waitForOutput(alternateScreenOn, continued));
    EXPECT_TRUE(p->waitForOutput(menuShown, continued)) << "the menu is not drawn again";
    expectProgramModes(p->output());

    p->signal(SIGTERM);
    const auto status = p->waitExit();
    EXPECT_TRUE(endedBy(status, SIGTERM)) << describeStatus(status);
    expectRestored(p->output());
}

// A second suspension that arrives while the program writes its resume output waits until that
// output is done, instead of cutting into it.
TEST(Suspension, SecondStopWaitsForTheResumeOutput) {
    PtyOptions options;
    options.controllingTerminal = false;
    auto p = startAtMenu(options);
    p->signal(SIGTSTP);
    ASSERT_TRUE(p->waitStopped());
    ASSERT_TRUE(p->waitForOutput(alternateScreenOff));

    p->stallOutput(true);
    const std::size_t continued = p->output().size();
    p->signal(SIGCONT);
    ASSERT_TRUE(p->waitSleeping()) << "not waiting to write its resume output";
    p->signal(SIGTSTP);
    p->stallOutput(false);
    ASSERT_TRUE(p->waitStopped());
    ASSERT_TRUE(p->waitForOutput(alternateScreenOff, continued)) << "no second suspension";

    const std::string_view after = std::string_view(p->output()).substr(continued);
    const std::size_t resumed = after.find(alternateScreenOn);
    const std::size_t suspended = after.find(alternateScreenOff);
    ASSERT_NE(resumed, std::string_view::npos) << "no resume output: " << after;
    EXPECT_LT(resumed, suspended) << "the suspension cut into the resume output: " << after;
    expectRestored(p->output());

    p->signal(SIGCONT);
    EXPECT_TRUE(p->waitForOutput(alternateScreenOn, continued + suspended));
    p->signal(SIGTERM);
    EXPECT_TRUE(endedBy(p->waitExit(), SIGTERM));
}

// Output that the terminal does not take (a frozen link) must not keep SIGTERM from ending
// the program.
TEST(EndingSignalWithStalledOutput, StillEndsTheProgram) {
    auto p = startAtMenu({});
    p->stallOutput(true);
    p->signal(SIGTERM);
    const auto status = p->waitExit();
    EXPECT_TRUE(endedBy(status, SIGTERM)) << describeStatus(status);
}

// The same for a terminal whose link is frozen with its buffers full: the reset waits a short
// time only.
TEST(EndingSignalWithFullOutput, StillEndsTheProgram) {
    auto p = startAtMenu({});
    p->fillOutput();
    p->signal(SIGTERM);
    EXPECT_TRUE(p->waitEndedUnread()) << "the program still waits for its terminal";
    EXPECT_TRUE(endedBy(p->waitExit(), SIGTERM));
}

// Without an alternate screen the program's screen is cleared on the way out, as the end of the
// alternate screen does elsewhere.
TEST(NoAlternateScreen, EndingSignalLeavesAClearedScreen) {
    PtyOptions options;
    options.term = "linux";
    auto p = startAtMenu(options);
    p->signal(SIGTERM);
    const auto status = p->waitExit();
    EXPECT_TRUE(endedBy(status, SIGTERM)) << describeStatus(status);
    const std::size_t cleared = p->output().rfind("\033[H\033[J");  // the Linux console's clear
    ASSERT_NE(cleared, std::string::npos);
    EXPECT_GT(cleared, p->output().rfind(menuShown)) << "the menu is left on the screen";
}

// A terminal that hangs up ends the program with the hang-up status, whatever the state of
// SIGHUP it was started with, and it does not keep running on a terminal that is gone.
TEST(HangUp, EndsTheProgramWithSigHupBlockedAtStart) {
    PtyOptions options;
    options.blocked = {SIGHUP};
    auto p = startAtMenu(options);
    p->hangUp();
    const auto status = p->waitExit();
    EXPECT_TRUE(endedBy(status, SIGHUP))
        << describeStatus(status) << " after " << p->cpuSeconds() << " s of CPU";
}

TEST(HangUp, EndsTheProgramWithSigHupIgnoredAtStart) {
    PtyOptions options;
    options.ignored = {SIGHUP};
    auto p = startAtMenu(options);
    p->signal(SIGHUP);
    p->type("2");
    EXPECT_TRUE(p->waitForOutput(optionTwoShown)) << "SIGHUP was not ignored";
    EXPECT_TRUE(p->running());
    p->hangUp();
    const auto status = p->waitExit();
    EXPECT_TRUE(endedBy(status, SIGHUP))
        << describeStatus(status) << " after " << p->cpuSeconds() << " s of CPU";
}

// A signal that the program was started with ignored (as nohup, or a shell for a background
// job, sets) stays ignored.
class IgnoredSignal : public testing::TestWithParam<int> {};

TEST_P(IgnoredSignal, StaysIgnored) {
    PtyOptions options;
    options.controllingTerminal = false;
    options.ignored = {GetParam()};
    auto p = startAtMenu(options);
    p->signal(GetParam());
    // The program takes the key only after the signal: it was delivered and changed nothing.
    p->type("2");
    EXPECT_TRUE(p->waitForOutput(optionTwoShown)) << describeStatus(p->waitExit(Millis(0)));
    EXPECT_TRUE(p->running());
}

INSTANTIATE_TEST_SUITE_P(Terminal, IgnoredSignal,
                         testing::Values(SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGTSTP), signalName);

}  // namespace
}  // namespace vk::test
