#include "plot/response_plot.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/number_format.hpp"
#include "plot/response_sweep.hpp"

namespace vk {
namespace {

// Rows 1 to 18 of the explanation screen, rows 9 to 16 drawing the test circuit.
constexpr std::array<std::string_view, 18> explanationLines = {
    "",
    "     Test circuit is a series RLC with the signal applied to the capacitor",
    "     and the output taken across the LR components.  The R component is the",
    "     resistance of the inductor, or a resistor in series with the inductor,",
    "     or the sum of both. Coil capacitance is assumed zero. Output graph",
    "     represents the frequency response across the LR components from half",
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
};

constexpr std::string_view inductancePrompt = "     Enter coil inductance in millihenrys.    ";
constexpr std::string_view capacitancePrompt = "     Enter series capacitance in microfarads. ";
constexpr std::string_view resistancePrompt = "     Enter coil resistance in Ohms.           ";

// The axes: x = 15 from y 0 to 190, y = 190 across; the pen rests at (15, 200) for the curve.
constexpr std::array<std::string_view, 5> axisStrings = {"BM15,0", "M15,190", "BM0,190", "M320,190",
                                                         "BM15,200"};

constexpr std::string_view levelPicture = "###.##";
constexpr std::string_view magnificationPicture = "###.#";

void printAt(TextScreen& screen, int row, int column, std::string_view text) {
    screen.locate(row, column);
    screen.printText(text, ItemEnd::stay);
}

void showExplanation(TextScreen& screen) {
    screen.clearScreen();
    for (std::string_view line : explanationLines) screen.printText(line, ItemEnd::newline);
}

void drawAxesAndLabels(TextScreen& screen, const RlcCircuit& circuit) {
    screen.setScreenMode(1);
    screen.setColors(1, 1);
    for (std::string_view commands : axisStrings) screen.drawString(commands);
    screen.locate(24, 1);
    screen.printNumber(std::int16_t{0}, ItemEnd::stay);
    screen.printText("dB", ItemEnd::stay);
    printAt(screen, 25, 1, " .5F");
    printAt(screen, 25, 39, "2F");
    printAt(screen, 2, 30, "R=");
    screen.printNumber(toInt32(circuit.resistanceOhm), ItemEnd::stay);
    printAt(screen, 3, 29, "Fo=");
    screen.printNumber(toInt32(circuit.resonanceHz), ItemEnd::stay);
}

// The absolute move to one point: "M" x "," y, numbers in free format.
std::string pointCommand(float x, std::int32_t y) {
    std::string command = "M";
    command += numberToText(x);
    command += ',';
    command += numberToText(y);
    return command;
}

// Kept within [low, high] so that a label of a heavily damped circuit stays on the screen.
Wide limited(Wide value, Wide low, Wide high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

void printPeakLabels(TextScreen& screen, const RlcCircuit& circuit, const ResponsePeak& peak) {
    const float peakDb = toSingle(decibels(peak.ratio));
    // Below a Q of about 0.63 the top edge is negative and the row falls below the grid.
    const std::int16_t labelRow =
        toInt16(limited(25 - divide(peakDb, circuit.topDb) * 25, 1, GraphicsScreen::textRows));
    screen.locate(labelRow, 1);
    screen.printUsing(levelPicture, Number{peakDb}, ItemEnd::stay);
    screen.printText(" dB", ItemEnd::stay);

    // A sweep whose points all round to one ratio peaks at index 0, which would be column 0.
    const std::int16_t labelColumn =
        toInt16(limited(divide(peak.index, 320) * 36, 1, GraphicsScreen::textColumns));
    screen.locate(25, labelColumn);
    screen.printNumber(toInt32(peak.frequencyHz), ItemEnd::stay);
    screen.printText(" Hz.", ItemEnd::stay);

    printAt(screen, 1, 30, "Q=");
    screen.printUsing(magnificationPicture, Number{peak.ratio}, ItemEnd::newline);
}

}  // namespace

void PlotQuantities::clearForMenu() {
    pointCounter = 0;
}

void runResponsePlot(OptionContext& context, PlotQuantities& quantities) {
    TextScreen& screen = context.console.screen();
    const float pi = context.constants.piConstant;
    showExplanation(screen);

    // Every entry is asked for before any is checked; each is converted as soon as it is read.
    const float inductanceH = toSingle(divide(context.console.enterNumber(inductancePrompt), 1000));
    const float capacitanceF =
        toSingle(divide(context.console.enterNumber(capacitancePrompt), 1000000));
    const float resistanceOhm = context.console.enterNumber(resistancePrompt);
    if (resistanceOhm == 0 || capacitanceF == 0 || inductanceH == 0) return;

    const RlcCircuit circuit = makeRlcCircuit(inductanceH, capacitanceF, resistanceOhm, pi);
    drawAxesAndLabels(screen, circuit);
    const ResponsePeak peak =
        sweepResponse(circuit, quantities.pointCounter, [&screen](const SweepPoint& point) {
            screen.drawString(pointCommand(point.x, point.y));
            screen.graphics().addCurvePoint({point.frequencyHz, point.levelDb});
        });
    printPeakLabels(screen, circuit, peak);
    context.waiter.waitKeyOrClick();
}

}  // namespace vk
