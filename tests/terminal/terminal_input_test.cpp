// The terminal front end's probe and input on a pseudo terminal: where the probe goes, answers
// that come late, keys typed around them, the bound on typed-ahead keys, sizes no terminal has,
// and the note on a forced graphics mode.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "console/text_screen.hpp"
#include "platform/terminal/terminal_devices.hpp"
#include "platform/terminal/terminal_probe.hpp"
#include "pty_process.hpp"
#include "shell/typed_keys.hpp"

namespace vk::test {
namespace {

constexpr std::string_view kittyQueryStart = "\033_G";
constexpr std::string_view clear = "\033[H\033[2J";

// A terminal with kitty graphics, sixel and 10 x 20 pixel cells.
const std::string pixelTerminal = "\033_Gi=31;OK\033\\\033[6;20;10t\033[?62;4;22c";

// A pipe for what a child process reports back.
class Pipe {
  public:
    Pipe() {
        if (pipe(fds_) != 0) std::abort();
    }
    ~Pipe() {
        closeWriting();
        ::close(fds_[0]);
    }
    int writing() const { return fds_[1]; }
    void closeWriting() {
        if (fds_[1] >= 0) ::close(fds_[1]);
        fds_[1] = -1;
    }
    // Everything written, once the writers are gone.
    std::string readAll() {
        closeWriting();
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

  private:
    int fds_[2] = {-1, -1};
};

void report(int fd, const std::string& text) {
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
}

// In the child: the devices on the pty, with the terminal type the tests give.
void useXterm() {
    setenv("TERM", "xterm-256color", 1);
}

struct CellCase {
    const char* answers;
    int width, height;
};

TEST(Probe, CellSizesNoTerminalHasAreNotReported) {
    const CellCase cases[] = {
        {"\033[6;20;10t", 10, 20},       {"\033[6;512;256t", 256, 512},
        {"\033[6;513;256t", 0, 0},       {"\033[6;20;257t", 0, 0},
        {"\033[6;100000;100000t", 0, 0}, {"\033[6;99999999999999999999;8t", 0, 0},
        {"\033[4;500;800t", 10, 20},     {"\033[4;65535;65535t", 0, 0},
        {"\033[4;20;20t", 0, 0},  // less than a pixel a cell
    };
    for (const CellCase& c : cases) {
        const TerminalFeatures f = featuresFromAnswers(c.answers, 25, 80);
        EXPECT_EQ(f.cellWidth, c.width) << c.answers + 1;
        EXPECT_EQ(f.cellHeight, c.height) << c.answers + 1;
    }
}

TEST(Probe, GoesOutOnTheAlternateScreenAndIsClearedAway) {
    PtyProcess p(voltkit, {});
    ASSERT_TRUE(p.waitForOutput(menuShown)) << p.output();
    const std::string& out = p.output();
    const std::size_t alternate = out.find("\033[?1049h");
    const std::size_t probe = out.find(kittyQueryStart);
    ASSERT_NE(alternate, std::string::npos);
    ASSERT_NE(probe, std::string::npos);
    EXPECT_LT(alternate, probe) << "the probe is sent on the user's own screen";
    EXPECT_LT(out.find(clear, probe), out.find(menuShown)) << "no clear between probe and menu";
    p.type("9");
    EXPECT_EQ(describeStatus(p.waitExit()), "exited with status 0");
}

TEST(Probe, IsSentWhenInputIsReadOnly) {
    PtyOptions options;
    options.inputReadOnly = true;
    PtyProcess p(voltkit, options);
    ASSERT_TRUE(p.waitForOutput(menuShown)) << p.output();
    EXPECT_NE(p.output().find(kittyQueryStart), std::string::npos);
    EXPECT_NE(p.output().find("\033[c"), std::string::npos);
    p.type("9");
    EXPECT_EQ(describeStatus(p.waitExit()), "exited with status 0");
}

// Over a slow link: keys typed before and during the probe, answers that come after the probe
// has stopped waiting. The answers are never keys, the keys keep their order, and the late
// answers still choose the pixel mode.
class SlowLink : public testing::TestWithParam<int> {};

TEST_P(SlowLink, LateAnswersAreNoKeysAndStillChooseTheMode) {
    PtyOptions options;
    options.answers = pixelTerminal;
    options.delay = Millis(GetParam());
    Pipe result;
    PtyProcess p(
        [&result] {
            useXterm();
            TerminalDevices devices;
            const TextScreen screen;
            std::string keys;
            while (keys.empty() || keys.back() != 'q') {
                const std::string key = devices.takeKey();
                if (key.empty()) devices.idle(screen);
                keys += key;
            }
            const std::string mode(graphicsModeName(devices.graphicsMode()));
            devices.close();
            report(result.writing(), mode + " " + keys);
        },
        options);
    result.closeWriting();
    p.type("ab");
    ASSERT_TRUE(p.waitForOutput("\033[c")) << p.output();
    p.type("c\033[Ad");
    p.pump(Millis(GetParam() + 500));
    p.type("q");
    EXPECT_EQ(describeStatus(p.waitExit()), "exited with status 0");
    EXPECT_EQ(result.readAll(), "kitty abc" + std::string("\0H", 2) + "dq");
}

std::string delayName(const testing::TestParamInfo<int>& delay) {
    return std::to_string(delay.param) + "ms";
}

INSTANTIATE_TEST_SUITE_P(Terminal, SlowLink, testing::Values(300, 1500), delayName);

// Quit before a slow terminal answered: the program reads the answers before it goes, so that
// they do not land on the shell.
TEST(SlowLink, AnswersAfterAQuickQuitAreNotLeftForTheShell) {
    PtyOptions options;
    options.answers = pixelTerminal;
    options.answerDelay = Millis(600);
    options.controllingTerminal = false;  // as under a shell, which keeps the terminal
    PtyProcess p(voltkit, options);
    ASSERT_TRUE(p.waitForOutput(menuShown)) << p.output();
    p.type("9");
    p.pump(Millis(1600));  // the answers, then a round trip more for the mouse reports' end
    EXPECT_FALSE(p.running()) << "still running after its 9";
    EXPECT_EQ(p.unreadInput(), 0);
    EXPECT_EQ(describeStatus(p.waitExit()), "exited with status 0");
}

// Quit by a click: the button's release, sent before the terminal turned the reports off, is
// read before the program goes instead of landing on the shell.
TEST(Quitting, ByAClickLeavesNoMouseReportForTheShell) {
    PtyOptions options;
    options.answerDelay = Millis(100);  // a round trip longer than press to release
    options.controllingTerminal = false;
    PtyProcess p(voltkit, options);
    ASSERT_TRUE(p.waitForOutput(menuShown)) << p.output();
    p.pump(Millis(100));
    p.type("\033[<0;15;13M");  // on "9. Quit."
    p.pump(Millis(40));
    p.type("\033[<0;15;13m");
    p.pump(Millis(500));
    EXPECT_FALSE(p.running()) << "the click did not quit";
    EXPECT_EQ(p.unreadInput(), 0);
    EXPECT_EQ(describeStatus(p.waitExit()), "exited with status 0");
}

// A paste far beyond the queue: the first keys are kept, the rest dropped with one beep.
TEST(TypedAhead, IsBoundedWithOneBeep) {
    Pipe result;
    PtyProcess p(
        [&result] {
            useXterm();
            TerminalDevices devices;
            const TextScreen screen;
            // Waits, without taking keys, for the break that ends the paste.
            while (!devices.takeBreak()) devices.idle(screen);
            std::size_t kept = 0;
            while (!devices.takeKey().empty()) ++kept;
            devices.close();
            report(result.writing(), std::to_string(kept));
        },
        {});
    result.closeWriting();
    ASSERT_TRUE(p.waitForOutput("\033[c")) << p.output();
    p.pump(Millis(100));
    const std::size_t before = p.output().size();
    const std::string paste(3 * TypedKeys::capacity, 'x');
    for (std::size_t at = 0; at < paste.size(); at += 1024) {
        p.type(std::string_view(paste).substr(at, 1024));
        p.pump(Millis(1));
    }
    p.pump(Millis(200));
    p.type("\003");
    EXPECT_EQ(describeStatus(p.waitExit()), "exited with status 0");
    EXPECT_EQ(result.readAll(), std::to_string(TypedKeys::capacity));
    const std::string after = p.output().substr(before);
    EXPECT_EQ(std::count(after.begin(), after.end(), '\a'), 1);
}

struct OddSize {
    const char* name;
    std::vector<std::string> environment;
    unsigned short xpixel, ypixel;
    std::string answers;
};

// Sizes no terminal has are not believed: the program starts at once and draws the plot in
// pixels without running out of memory.
TEST(OddSizes, AreNotBelieved) {
    const OddSize cases[] = {
        {"LINES and COLUMNS of 10000", {"LINES=10000", "COLUMNS=10000"}, 0, 0, pixelTerminal},
        {"a 65535-pixel window", {}, 65535, 65535, "\033[?62;4c"},
        {"a cell of 100000 pixels", {}, 0, 0, "\033[6;100000;100000t\033[?62;4c"},
        {"a text area of 65535 pixels", {}, 0, 0, "\033[4;65535;65535t\033[?62;4c"},
    };
    for (const OddSize& c : cases) {
        PtyOptions options;
        options.environment = c.environment;
        options.xpixel = c.xpixel;
        options.ypixel = c.ypixel;
        options.answers = c.answers;
        options.arguments = {"--graphics=sixel"};
        PtyProcess p(voltkit, options);
        if (!p.waitForOutput(menuShown, 0, Millis(3000))) {
            ADD_FAILURE() << c.name << ": no menu at once";
            continue;
        }
        p.type("81\r1\r10\r");
        EXPECT_TRUE(p.waitForOutput("\033P", 0, Millis(5000))) << c.name << ": no sixel image";
        p.type("x");
        p.pump(Millis(100));
        p.type("9");
        EXPECT_EQ(describeStatus(p.waitExit()), "exited with status 0") << c.name;
    }
}

struct ForcedMode {
    const char* mode;
    std::string answers;
    std::string note;  // on standard error after the program
};

TEST(ForcedGraphics, ANoteWhenTheTerminalDidNotReportTheMode) {
    const ForcedMode cases[] = {
        {"sixel", "\033[?62;22c",
         "voltkit: the terminal did not report sixel graphics; --graphics=auto would choose "
         "braille\n"},
        {"kitty", "\033[?62;4;22c\033[6;20;10t",
         "voltkit: the terminal did not report kitty graphics; --graphics=auto would choose "
         "sixel\n"},
        {"sixel", "\033[?62;4;22c", ""},
        {"kitty", pixelTerminal, ""},
        {"braille", "\033[?62;22c", ""},
    };
    for (const ForcedMode& c : cases) {
        Pipe errors;
        PtyOptions options;
        options.answers = c.answers;
        options.arguments = {std::string("--graphics=") + c.mode};
        options.errorFd = errors.writing();
        PtyProcess p(voltkit, options);
        errors.closeWriting();
        ASSERT_TRUE(p.waitForOutput(menuShown)) << c.mode;
        p.type("9");
        EXPECT_EQ(describeStatus(p.waitExit()), "exited with status 0") << c.mode;
        EXPECT_EQ(errors.readAll(), c.note) << c.mode << " with " << c.answers.substr(1);
    }
}

}  // namespace
}  // namespace vk::test
