// The option run on a console of its own: what it leaves on the graphics screen, also when a
// fault ends it after the curve is drawn.
#include "plot/response_plot.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

#include "curve_check.hpp"
#include "support/case_name.hpp"
#include "support/fake_devices.hpp"

namespace vk {
namespace {

// Types the given keys, then stops the test if the program waits for more.
class TypedKeys : public test::QuietDevices {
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
    void discardKeys() override { keys_.clear(); }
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

struct DampedCase {
    const char* name;
    int resistanceOhm;
    std::string magnification;  // row 1 from column 30
    std::string row25;
};

class DampedCircuits : public testing::TestWithParam<DampedCase> {};

// A heavily damped circuit keeps its plot: the peak label's row, which would fall below the grid,
// stops at row 25, and the frequency label's column, 0 when the whole sweep rounds to one ratio,
// stops at column 1.
TEST_P(DampedCircuits, KeepTheirLabelsOnTheScreen) {
    const DampedCase& c = GetParam();
    const PlotRun run("1\n1\n" + std::to_string(c.resistanceOhm) + "\n");
    ASSERT_FALSE(run.fault.has_value());
    EXPECT_EQ(run.waits.count, 1);
    EXPECT_EQ(run.console.screen().mode(), 1);
    EXPECT_EQ(run.gridRow(25), c.row25);
    EXPECT_EQ(run.gridRow(24), " 0 dB" + std::string(35, ' '));
    EXPECT_EQ(run.gridRow(1).substr(29), c.magnification);
    const std::vector<PixelPosition> points =
        test::plottedPoints(1, 1, static_cast<float>(c.resistanceOhm));
    EXPECT_GT(test::expectCurve(run.pixels(), points), 50);
    test::expectOnlyAxesAndCurve(run.pixels(), points);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, DampedCircuits,
    testing::Values(
        // Q of about 0.316: the top edge at -6 dB would put the level label on row 27.
        DampedCase{"row_below_the_grid", 100, "Q=  1.1    ",
                   "  0.60 dB                   8414  Hz. 2F"},
        // Every point rounds to a ratio of 1: the peak is the first point, at index 0.
        // The level label "  0.00 dB" then stands under the frequency label.
        DampedCase{"column_zero", 300000, "Q=  1.0    ",
                   " 2516  Hz.                            2F"}),
    test::CaseName{});

TEST(ResponsePlot, FrequencyLabelBeyondTheWholeNumberRangeFaultsAfterTheCurve) {
    // A resonance near 2E+9 Hz that rises to the end of the sweep peaks near 4E+9 Hz, which its
    // label cannot hold.
    const PlotRun run("1e-6\n6.33e-6\n1000\n");
    ASSERT_EQ(run.fault, FaultKind::overflow);
    EXPECT_EQ(run.waits.count, 0);
    const std::vector<PixelPosition> points = test::plottedPoints(1e-6f, 6.33e-6f, 1000);
    EXPECT_EQ(run.quantities.pointCounter, static_cast<float>(points.size()));
    EXPECT_GT(test::expectCurve(run.pixels(), points), 50);
    // The labels that come after the frequency label are not printed.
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
