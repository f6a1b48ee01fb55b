// A terminal smaller than the screen is asked to grow to 80 x 25 and gets its own size back on
// every way out; one that does not grow shows what to do; nothing sent to a tiny terminal is
// torn apart.
#include "platform/terminal/terminal_renderer.hpp"
#include "platform/terminal/terminal_size_request.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <memory>
#include <regex>
#include <string>

#include "pty_process.hpp"

namespace vk::test {
namespace {

constexpr std::string_view advice = "Make the window at least 80 x 25, or press Ctrl+C to quit.";
constexpr std::string_view growRequest = "\033[8;25;80t";
constexpr std::string_view ownSizeRequest = "\033[8;24;80t";
constexpr std::string_view motionReportsOn = "\033[?1003h";
using Size = std::pair<int, int>;

TEST(SizeRequest, GrowsOnlyWhatIsTooSmall) {
    struct Case {
        CellSize size;
        std::string request;
    };
    const Case cases[] = {
        {{24, 80}, "\033[8;25;80t"},
        {{20, 60}, "\033[8;25;80t"},
        {{20, 100}, "\033[8;25;100t"},
        {{40, 70}, "\033[8;40;80t"},
        {{25, 80}, ""},
        {{30, 120}, ""},
        {{0, 0}, ""},  // size unknown
    };
    for (const Case& c : cases) {
        SizeRequest request;
        EXPECT_EQ(request.start(c.size), c.request) << c.size.rows << " x " << c.size.columns;
        const std::string restore = c.request.empty() ? "" : windowSizeRequest(c.size);
        EXPECT_EQ(request.restore(), restore) << c.size.rows << " x " << c.size.columns;
    }
}

TEST(SizeRequest, GivesBackTheOwnSizeUntilTheUserSetsOne) {
    SizeRequest request;
    request.start({24, 80});
    request.resized({25, 80});  // grown as asked
    EXPECT_EQ(request.restore(), "\033[8;24;80t");
    request.resized({24, 80});  // given back, as on a suspension
    EXPECT_EQ(request.resumed({24, 80}), "\033[8;25;80t");
    EXPECT_EQ(request.resumed({25, 80}), "\033[8;25;80t");  // it may be about to shrink
    EXPECT_EQ(request.restore(), "\033[8;24;80t");

    request.resized({30, 100});  // the user's own choice: kept on the way out
    EXPECT_EQ(request.restore(), "");
    request.resized({24, 80});
    EXPECT_EQ(request.restore(), "");
    EXPECT_EQ(request.resumed({24, 80}), "");
}

TEST(SizeRequest, ASuspensionWhileTheUserResizedAsksNothing) {
    SizeRequest request;
    request.start({24, 80});
    EXPECT_EQ(request.resumed({40, 90}), "");
    EXPECT_EQ(request.restore(), "");
}

// The message of a terminal too small, in each width: both lines in the longest forms that fit,
// the size cut to the width when nothing fits, and nothing past the terminal's edge.
TEST(TooSmallMessage, TakesTheLongestFormsThatFit) {
    struct Case {
        int rows, columns;
        std::string_view sizeLine, adviceLine;  // "": none
    };
    const Case cases[] = {
        {24, 80, "VOLT_KIT needs 80 x 25, this terminal is 80 x 24.", advice},
        {20, 45, "needs 80 x 25, this terminal is 45 x 20",
         "Make it larger, or press Ctrl+C to quit."},
        {20, 20, "needs 80 x 25", "Ctrl+C quits."},
        {20, 5, "80 x ", ""},
        {1, 80, "VOLT_KIT needs 80 x 25, this terminal is 80 x 1.", ""},
    };
    TerminfoStrings strings;
    strings.cursorAddress = "\033[%i%p1%d;%p2%dH";
    strings.clearScreen = "\033[H\033[2J";
    strings.backColorErase = true;
    for (const Case& c : cases) {
        TerminalRenderer renderer(strings, ColorDepth::mono, GraphicsMode::braille);
        renderer.resize(c.rows, c.columns);
        renderer.render(TextScreen(), std::nullopt);
        const std::string bytes = renderer.take();
        // Each line follows its cursor move: the size line in the middle row, the advice below.
        const auto line = [&](int row) {
            const std::string move = "\033[" + std::to_string(row + 1) + ";";
            const std::size_t at = bytes.rfind(move);
            if (at == std::string::npos) return std::string();
            const std::size_t start = bytes.find('H', at) + 1;
            return bytes.substr(start, bytes.find('\033', start) - start);
        };
        EXPECT_EQ(line(c.rows / 2), c.sizeLine) << c.columns << " x " << c.rows;
        EXPECT_EQ(line(c.rows / 2 + 1), c.adviceLine) << c.columns << " x " << c.rows;
    }
}

bool endedBy(std::optional<int> status, int signal) {
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
}

PtyOptions smallTerminal(bool honoured) {
    PtyOptions options;
    options.rows = 24;
    options.honourSizeRequests = honoured;
    options.resizeTime = Millis(20);
    return options;
}

// How the program ends: keys typed at the menu, or a signal.
struct WayOut {
    const char* name;
    std::string_view keys;
    int signal;
    std::optional<int> exitStatus;
};

void PrintTo(const WayOut& way, std::ostream* out) {
    *out << way.name;
}

class GrownTerminal : public testing::TestWithParam<WayOut> {};

TEST_P(GrownTerminal, GetsItsOwnSizeBack) {
    const WayOut& way = GetParam();
    auto p = std::make_unique<PtyProcess>(voltkit, smallTerminal(true));
    ASSERT_TRUE(p->waitForOutput(menuShown)) << "no menu; the terminal got: " << p->output();
    EXPECT_NE(p->output().find(growRequest), std::string::npos);
    EXPECT_EQ(p->size(), Size(25, 80));
    EXPECT_EQ(p->output().find("needs 80 x 25"), std::string::npos) << "the message flashed";

    const std::size_t before = p->output().size();
    if (way.signal != 0) p->signal(way.signal);
    p->type(way.keys);
    const auto status = p->waitExit();
    if (way.exitStatus) {
        ASSERT_TRUE(status && WIFEXITED(*status)) << describeStatus(status);
        EXPECT_EQ(WEXITSTATUS(*status), *way.exitStatus);
    } else {
        EXPECT_TRUE(endedBy(status, way.signal)) << describeStatus(status);
    }
    EXPECT_EQ(p->size(), Size(24, 80)) << p->output().substr(before);
}

INSTANTIATE_TEST_SUITE_P(Terminal, GrownTerminal,
                         testing::Values(WayOut{"Quit", "9", 0, 0}, WayOut{"Break", "\003", 0, 0},
                                         WayOut{"Term", "", SIGTERM, std::nullopt},
                                         WayOut{"Usr1", "", SIGUSR1, std::nullopt},
                                         WayOut{"Segv", "", SIGSEGV, std::nullopt}),
                         [](const testing::TestParamInfo<WayOut>& way) { return way.param.name; });

TEST(GrownTerminal, SuspensionGivesItsSizeBackUntilContinued) {
    PtyOptions options = smallTerminal(true);
    options.controllingTerminal = false;  // where a stop signal stops
    auto p = std::make_unique<PtyProcess>(voltkit, options);
    ASSERT_TRUE(p->waitForOutput(menuShown));
    ASSERT_EQ(p->size(), Size(25, 80));
    p->signal(SIGTSTP);
    ASSERT_TRUE(p->waitStopped());
    ASSERT_TRUE(p->waitForOutput(ownSizeRequest));
    EXPECT_EQ(p->size(), Size(24, 80));

    const std::size_t continued = p->output().size();
    p->signal(SIGCONT);
    ASSERT_TRUE(p->waitForOutput(growRequest, continued)) << p->output().substr(continued);
    EXPECT_TRUE(p->waitForOutput(menuShown, continued)) << "the menu is not drawn again";
    EXPECT_EQ(p->size(), Size(25, 80));
    p->type("9");
    EXPECT_TRUE(p->waitExit());
    EXPECT_EQ(p->size(), Size(24, 80));
}

// A size the user chose while the program ran is theirs: it is not undone on the way out.
TEST(GrownTerminal, KeepsASizeTheUserSet) {
    auto p = std::make_unique<PtyProcess>(voltkit, smallTerminal(true));
    ASSERT_TRUE(p->waitForOutput(menuShown));
    p->resize(30, 100);
    ASSERT_TRUE(p->waitForOutput("\033[3;11H"));  // the menu centred anew
    p->type("9");
    EXPECT_TRUE(p->waitExit());
    EXPECT_EQ(p->size(), Size(30, 100));
    EXPECT_EQ(p->output().find(ownSizeRequest), std::string::npos);
}

// A terminal that does not grow shows the sizes and what to do, and drops the keys typed
// meanwhile, until the user makes it large enough.
TEST(UngrownTerminal, SaysWhatToDoAndDropsKeys) {
    auto p = std::make_unique<PtyProcess>(voltkit, smallTerminal(false));
    ASSERT_TRUE(p->waitForOutput(advice)) << p->output();
    EXPECT_NE(p->output().find("needs 80 x 25, this terminal is 80 x 24."), std::string::npos);
    ASSERT_TRUE(p->typeAndWaitTaken("2"));
    p->resize(25, 80);
    ASSERT_TRUE(p->waitForOutput(menuShown));
    p->type("9");
    const auto status = p->waitExit();
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << describeStatus(status) << ": the key typed while too small reached the menu"
        << testing::PrintToString(p->output());
}

TEST(LargeTerminal, IsNotAskedToChange) {
    for (const Size& size : {Size(25, 80), Size(30, 120)}) {
        PtyOptions options;
        options.rows = size.first;
        options.columns = size.second;
        options.honourSizeRequests = true;
        auto p = std::make_unique<PtyProcess>(voltkit, options);
        ASSERT_TRUE(p->waitForOutput(menuShown));
        p->type("9");
        EXPECT_TRUE(p->waitExit());
        EXPECT_FALSE(std::regex_search(p->output(), std::regex("\033\\[8;[0-9]+;[0-9]+t")))
            << size.first;
        EXPECT_EQ(p->size(), size);
    }
}

// The first control sequence that another one starts inside of, or npos.
std::size_t tornSequence(std::string_view output) {
    for (std::size_t at = 0; (at = output.find("\033[", at)) != std::string_view::npos;) {
        std::size_t end = at + 2;
        // Parameter and intermediate bytes, then one final byte.
        while (end < output.size() && output[end] >= 0x20 && output[end] <= 0x3F) ++end;
        if (end < output.size() && !(output[end] >= 0x40 && output[end] <= 0x7E)) return at;
        at = end;
    }
    return std::string_view::npos;
}

TEST(TinyTerminal, GetsNoTornControlSequence) {
    struct Case {
        Size size;
        std::string_view shown;  // the end of the message, as much as fits
    };
    const Case cases[] = {{{1, 1}, "8"},
                          {{2, 2}, "80"},
                          {{3, 5}, "80 x "},
                          {{6, 20}, "needs 80 x 25"},
                          {{24, 80}, advice}};
    for (const Case& c : cases) {
        PtyOptions options;
        options.rows = c.size.first;
        options.columns = c.size.second;
        auto p = std::make_unique<PtyProcess>(voltkit, options);
        // The message is drawn once mouse reports are on.
        ASSERT_TRUE(p->waitForOutput(motionReportsOn)) << p->output();
        const std::size_t on = p->output().find(motionReportsOn) + motionReportsOn.size();
        ASSERT_TRUE(p->waitForOutput(c.shown, on)) << p->output();
        p->signal(SIGTERM);
        EXPECT_TRUE(endedBy(p->waitExit(), SIGTERM));
        const std::size_t torn = tornSequence(p->output());
        EXPECT_EQ(torn, std::string::npos)
            << c.size.first << " x " << c.size.second << ": "
            << testing::PrintToString(p->output().substr(torn == std::string::npos ? 0 : torn, 40));
    }
}

}  // namespace
}  // namespace vk::test
