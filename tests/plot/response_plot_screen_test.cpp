// Option 8 run from the menu through the scripted driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curve_check.hpp"
#include "platform/script/script_runner.hpp"
#include "support/shots.hpp"

namespace vk {
namespace {

using test::shotNamed;

// A 40-column row of the graphics screen's text grid: `text` at `column`,
// blanks elsewhere.
std::string gridRow(std::initializer_list<std::pair<int, std::string>> items) {
    std::string row(40, ' ');
    for (const auto& [column, text] : items) row.replace(column - 1, text.size(), text);
    return row;
}

// The shot shows printed blanks as blanks, so a cell next to a printed character counts as
// printed too: the labels' blanks all stand beside one of their characters.
test::PixelSource pixelsOf(const Shot& shot) {
    auto printed = [&shot](int row, int column) {
        return column >= 0 && column < 40 && shot.rows[row][column] != ' ';
    };
    return {[&shot](PixelPosition at) { return shot.pixels[at.y][at.x] - '0'; },
            [printed](PixelPosition at) {
                const int row = at.y / 8;
                const int column = at.x / 8;
                return printed(row, column - 1) || printed(row, column) || printed(row, column + 1);
            }};
}

TEST(ResponsePlotScreen, ExplanationAndEntries) {
    const auto shots = runScript("8{Shot first}1\n1\n{Shot third}");
    const Shot first = shotNamed(shots, "first");
    ASSERT_EQ(first.mode, 0);
    const std::vector<std::string> expected = {
        "",
        "     Test circuit is a series RLC with the signal applied to the "
        "capacitor",
        "     and the output taken across the LR components.  The R component is "
        "the",
        "     resistance of the inductor, or a resistor in series with the "
        "inductor,",
        "     or the sum of both. Coil capacitance is assumed zero. Output graph",
        "     represents the frequency response across the LR components from "
        "half",
        "     the frequency of resonance to twice the frequency of resonance.",
        "",
        "           Input    <----| |------+------------> Output",
        "                          C       |",
        "                                  |",
        "                              Inductor",
        "                             Under Test",
        "                                  |",
        "                                  |",
        "           Common   <-------------+------------> Common",
        "",
        "",
        "     Enter coil inductance in millihenrys.    ? ",
    };
    for (std::size_t row = 0; row < first.rows.size(); ++row) {
        std::string line = row < expected.size() ? expected[row] : "";
        line.resize(80, ' ');
        EXPECT_EQ(first.rows[row], line) << "row " << row + 1;
    }
    EXPECT_EQ(first.cursor, (TextPosition{19, 49}));

    const Shot third = shotNamed(shots, "third");
    EXPECT_EQ(third.rows[19].substr(0, 49), "     Enter series capacitance in microfarads. ? 1");
    EXPECT_EQ(third.rows[20].substr(0, 48), "     Enter coil resistance in Ohms.           ? ");
    EXPECT_EQ(third.cursor, (TextPosition{21, 49}));
}

TEST(ResponsePlotScreen, WorkedCircuit) {
    const Shot plot = shotNamed(runScript("81\n1\n10\n{Shot plot}"), "plot");
    ASSERT_EQ(plot.mode, 1);
    ASSERT_EQ(plot.state, "running");
    const std::vector<std::pair<int, std::string>> rows = {
        {1, gridRow({{30, "Q=  3.4"}})},
        {2, gridRow({{30, "R= 10"}})},
        {3, gridRow({{29, "Fo= 5033"}})},
        {6, gridRow({{1, " 10.50 dB"}})},
        {24, gridRow({{1, " 0 dB"}})},
        {25, gridRow({{1, " .5F"}, {13, " 5159  Hz."}, {39, "2F"}})},
    };
    for (const auto& [row, text] : rows) EXPECT_EQ(plot.rows[row - 1], text) << "row " << row;
    for (int row : {4, 5, 7, 12, 23}) EXPECT_EQ(plot.rows[row - 1], std::string(40, ' '));
    EXPECT_EQ(plot.cursor, (TextPosition{2, 1}));

    // The axes: column 15 from row 0 to 190, row 190 across, outside the label
    // cells.
    const test::PixelSource pixels = pixelsOf(plot);
    for (int y = 0; y <= 190; ++y) {
        if (!pixels.underText({15, y})) {
            EXPECT_EQ(pixels.colour({15, y}), 3) << "axis y " << y;
        }
    }
    for (int x = 0; x < 320; ++x) {
        if (!pixels.underText({x, 190})) {
            EXPECT_EQ(pixels.colour({x, 190}), 3) << "axis x " << x;
        }
    }
    const std::vector<PixelPosition> points = test::plottedPoints(1, 1, 10);
    EXPECT_GT(test::expectCurve(pixels, points), 250);
    test::expectOnlyAxesAndCurve(pixels, points);
}

TEST(ResponsePlotScreen, CurveIsPublishedPointByPointAsDrawn) {
    // The sweep's own points, frequency and level as stored, against what the screen carries.
    constexpr float pi = 3.14159f;
    const RlcCircuit circuit =
        makeRlcCircuit(toSingle(divide(1, 1000)), toSingle(divide(1, 1000000)), 10, pi);
    std::vector<CurvePoint> swept;
    float counter = 0;
    sweepResponse(circuit, counter, [&swept](const SweepPoint& point) {
        swept.push_back({point.frequencyHz, point.levelDb});
    });
    ASSERT_EQ(swept.size(), 321u);

    const auto shots = runScript("81\n1\n10\n{Shot first}x{Shot menu}81\n1\n10\n{Shot second}");
    const Shot first = shotNamed(shots, "first");
    EXPECT_EQ(first.curve, swept);
    // The peak the labels name is among them: 10.50 dB near 5159 Hz, point 113.
    EXPECT_NEAR(first.curve[112].frequencyHz, 5158.74f, 0.01f);
    EXPECT_NEAR(first.curve[112].levelDb, 10.5047f, 0.0001f);
    EXPECT_TRUE(shotNamed(shots, "menu").curve.empty());
    // A second plot's curve replaces the first, it does not add to it.
    EXPECT_EQ(shotNamed(shots, "second").curve, swept);
}

TEST(ResponsePlotScreen, FaultScreenClearsTheCurveWithThePicture) {
    // The whole curve is drawn, then the frequency label is beyond the whole-number range: the
    // fault screen clears the graphics screen, and no stale curve stays behind.
    const Shot fault = shotNamed(runScript("81e-6\n6.33e-6\n1000\n{Shot fault}"), "fault");
    ASSERT_EQ(fault.mode, 1);
    EXPECT_EQ(fault.rows[0].substr(0, 13), "Data invalid ");
    EXPECT_EQ(fault.pixels[100], std::string(320, '0'));
    EXPECT_TRUE(fault.curve.empty());
}

TEST(ResponsePlotScreen, SecondRunStartsItsPointsAgainAtTheLeft) {
    // The menu clears the point counter, so a second plot is the same as the first.
    const auto shots = runScript("81\n1\n10\n{Shot first}x81\n1\n10\n{Shot second}");
    const Shot first = shotNamed(shots, "first");
    const Shot second = shotNamed(shots, "second");
    ASSERT_EQ(second.mode, 1);
    EXPECT_EQ(second.rows, first.rows);
    EXPECT_EQ(second.pixels, first.pixels);
}

TEST(ResponsePlotScreen, SharpResonanceShowsTheRatioMet) {
    const Shot plot = shotNamed(runScript("8100\n.01\n1\n{Shot plot}"), "plot");
    ASSERT_EQ(plot.mode, 1);
    EXPECT_EQ(plot.rows[0], gridRow({{30, "Q=319.3"}}));
}

TEST(ResponsePlotScreen, PeakAtTheLastPointScrollsTheFrequencyLabel) {
    const Shot plot = shotNamed(runScript("81\n1\n1000\n{Shot plot}"), "plot");
    ASSERT_EQ(plot.mode, 1);
    // The frequency label did not fit at column 36 of row 25: the line end before
    // it scrolled rows 1 to 24 up by one, so the fixed labels stand one row
    // higher.
    const std::vector<std::pair<int, std::string>> rows = {
        {1, gridRow({{30, "Q=  1.0"}})},  // over the scrolled "R= 1000"
        {2, gridRow({{29, "Fo= 5033"}})},
        {3, std::string(40, ' ')},
        {23, gridRow({{1, " 0 dB"}})},
        {24, gridRow({{1, " 10066  Hz."}})},
        {25, gridRow({{1, "  0.01 dB"}, {39, "2F"}})},
    };
    for (const auto& [row, text] : rows) EXPECT_EQ(plot.rows[row - 1], text) << "row " << row;
}

TEST(ResponsePlotScreen, ZeroEntryAsksAllThreeAndReturns) {
    const auto shots = runScript("8\n1\n{Shot third}10\n{Shot back}");
    EXPECT_EQ(shotNamed(shots, "third").rows[20].substr(0, 48),
              "     Enter coil resistance in Ohms.           ? ");
    const Shot back = shotNamed(shots, "back");
    EXPECT_EQ(back.mode, 0);
    EXPECT_NE(back.rows[2].find("VKIT 2.0"), std::string::npos);
    EXPECT_EQ(back.cursor, (TextPosition{15, 1}));
}

TEST(ResponsePlotScreen, FaultAfterTheCurveShowsTheFaultScreen) {
    // The peak near 4E+9 Hz is beyond the frequency label's whole-number range.
    const auto shots = runScript("81e-6\n6.33e-6\n1000\n{Shot fault}x{Shot menu}");
    const Shot fault = shotNamed(shots, "fault");
    ASSERT_EQ(fault.mode, 1);
    EXPECT_EQ(fault.rows[0], gridRow({{1, "Data invalid or out of range,"}}));
    EXPECT_EQ(fault.rows[1], gridRow({{1, "press <ENTER> or click mouse to resume."}}));
    const Shot menu = shotNamed(shots, "menu");
    EXPECT_EQ(menu.mode, 0);
    EXPECT_EQ(menu.width, 80);
}

}  // namespace
}  // namespace vk
