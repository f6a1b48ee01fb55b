// The option run on a console of its own: what it leaves on the graphics screen, also when a
// fault ends it after the curve is drawn.
#include "plot/response_plot.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

#include "curve_check.hpp"

namespace vk {
namespace {

// Types the given keys, then stops the test if the program waits for more.
class TypedKeys : public Devices {
  public:
    explicit TypedKeys(std::string_view typed) {
        for (char key : typed) keys_.push_back(std::string(1, key == '\n' ? '\r' : key));
    }
    std::string takeKey() override {
        if (keys_.empty()) return "";
        std::string key = keys_.front();
        keys_.pop_front();
        return key;
    }
    bool takeBreak() override { return false; }
    bool takePause() override { return false; }
    void discardKeys() override { keys_.clear(); }
    int pointerReset() override { return 0; }
    void pointerShow() override {}
    void pointerHide() override {}
    PointerReading pointerRead() override { return {}; }
    void beep() override {}
    void idle(const TextScreen&) override { throw std::logic_error("waits for a key"); }

  private:
    std::deque<std::string> keys_;
};

class CountedWaits : public Waiter {
  public:
    void waitKeyOrClick() override { ++count; }
    int count = 0;
};

struct PlotRun {
    explicit PlotRun(std::string_view typed) : keys(typed), console(keys, ValueLists({})) {
        console.screen().setScreenMode(0);
        console.screen().setTextWidth(80);
        console.screen().setColors(15, 1);
        console.screen().clearScreen();
        OptionContext context{console, waits, constants, positions};
        try {
            runResponsePlot(context, quantities);
        } catch (const Fault& raised) {
            fault = raised.kind();
        }
    }

    std::string gridRow(int row) const {
        std::string text;
        for (int column = 1; column <= GraphicsScreen::textColumns; ++column) {
            text +=
                static_cast<char>(console.screen().graphics().textAt({row, column}).value_or(' '));
        }
        return text;
    }

    test::PixelSource pixels() const {
        const GraphicsScreen& graphics = console.screen().graphics();
        return {[&graphics](PixelPosition at) { return graphics.pixel(at); },
                [&graphics](PixelPosition at) {
                    return graphics.textAt({at.y / 8 + 1, at.x / 8 + 1}).has_value();
                }};
    }

    TypedKeys keys;
    Console console;
    CountedWaits waits;
    ProgramConstants constants;
    EntryPositions positions;
    PlotQuantities quantities;
    std::optional<FaultKind> fault;
};

TEST(ResponsePlot, WorkedCircuitEndsWaitingOnThePlot) {
    const PlotRun run("1\n1\n10\n");
    EXPECT_FALSE(run.fault.has_value());
    EXPECT_EQ(run.waits.count, 1);
    EXPECT_EQ(run.console.screen().mode(), 1);
    EXPECT_EQ(run.quantities.pointCounter, 321.0f);
    EXPECT_EQ(run.gridRow(6).substr(0, 10), " 10.50 dB ");
    const std::vector<PixelPosition> points = test::plottedPoints(1, 1, 10);
    EXPECT_GT(test::expectCurve(run.pixels(), points), 250);
    test::expectOnlyAxesAndCurve(run.pixels(), points);
}

TEST(ResponsePlot, LabelRowBelowTheGridFaultsAfterTheCurve) {
    // Q of about 0.316 puts the top edge at -6 dB and the peak label on row 27.
    const PlotRun run("1\n1\n100\n");
    ASSERT_EQ(run.fault, FaultKind::illegalFunctionCall);
    EXPECT_EQ(run.waits.count, 0);
    EXPECT_EQ(run.console.screen().mode(), 1);
    const std::vector<PixelPosition> points = test::plottedPoints(1, 1, 100);
    EXPECT_GT(test::expectCurve(run.pixels(), points), 50);
    test::expectOnlyAxesAndCurve(run.pixels(), points);
    // The labels that come after the level label are not printed.
    EXPECT_EQ(run.gridRow(1), std::string(40, ' '));
}

TEST(ResponsePlot, ResonanceBeyondTheWholeNumberRangeFaultsAtItsLabel) {
    // 1E-06 mH and 2.5E-07 uF resonate near 1E+10 Hz: "Fo=" cannot hold it.
    const PlotRun run("1e-6\n2.5e-7\n1\n");
    ASSERT_EQ(run.fault, FaultKind::overflow);
    EXPECT_EQ(run.console.screen().mode(), 1);
    EXPECT_EQ(run.gridRow(3).substr(28, 3), "Fo=");
    EXPECT_EQ(run.quantities.pointCounter, 0.0f);
}

TEST(ResponsePlot, ZeroEntryReturnsOnTheTextScreen) {
    const PlotRun run("1\n\n10\n");
    EXPECT_FALSE(run.fault.has_value());
    EXPECT_EQ(run.waits.count, 0);
    EXPECT_EQ(run.console.screen().mode(), 0);
    EXPECT_EQ(run.console.screen().cursor(), (TextPosition{22, 1}));
}

}  // namespace
}  // namespace vk
