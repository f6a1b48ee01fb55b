/*
 * Reads resistor values until a 0 entry, keeping a running sum of the values and one of their
 * reciprocals, then shows the series and parallel totals with the nearest standard values. To look
 * up a total, it is scaled by a power of ten into the tables' decade, matched there, and the match
 * is divided by the same scale. The entry loop must leave a reciprocal sum other than 0 before the
 * totals are formed.
 */
#include "calculators/resistor_network.hpp"

#include <array>
#include <string>

#include "calculators/calculator_screen.hpp"
#include "calculators/calculators.hpp"

namespace vk {

namespace {

// The decade logarithm, stored as a 32-bit real before the scale is taken from it.
float decadeLog(float total) {
    return toSingle(divide(naturalLog(total), naturalLog(10)));
}

// 10 to the power k, times 1000, with k the largest whole number not above -log: brings a
// total into the tables' decade.
Wide decadeScale(float log) {
    // A total of 4700 has a log of about 3.67, so k = -4, the scale is 0.1 and the scaled total
    // 470. A log of exactly 2 gives k = -2 and scale 10, so 100 becomes 1000, the top of the table
    // rather than its bottom.
    return power(10, floorReal(-Wide{log})) * 1000;
}

// Undoes decadeScale: a match of 470 at scale 0.1 returns as 4700. A 0, meaning no match, stays 0.
StandardMatch scaledBack(float fivePercent, float onePercent, Wide scale) {
    return {toSingle(divide(fivePercent, scale)), toSingle(divide(onePercent, scale))};
}

struct ResultLine {
    std::string_view seriesLabel;
    float seriesValue;
    std::string_view parallelLabel;
    float parallelValue;
};

// The count is a reference to the caller's field, so numbering goes on from whatever it holds; the
// sums are local and start at 0 on each run.
class ResistorNetwork {
  public:
    ResistorNetwork(OptionContext& context, float& entryCount, const StandardSeries& series)
        : context_(context), entryCount_(entryCount), series_(series) {}

    void run() {
        TextScreen& screen = context_.console.screen();
        EntryPositions& positions = context_.positions;
        const std::string& margin = context_.constants.menuMargin;
        screen.printText(margin, ItemEnd::stay);
        screen.printText("   Enter resistor values or press <ENTER> for totals.", ItemEnd::newline);
        screen.printText("", ItemEnd::newline);
        positions.entryRow = 17;
        positions.entryColumn = 12;
        NetworkSums sums;
        for (;;) {
            screen.printText(margin, ItemEnd::stay);
            locateAt(screen, positions.entryRow, positions.entryColumn);
            // Counted before the value is read, so the entry that ends the list counts too: three
            // resistors leave the count 4 higher.
            entryCount_ = toSingle(Wide{entryCount_} + 1);
            screen.printText("   ", ItemEnd::stay);
            std::string label = "R";
            label += std::to_string(toInt32(entryCount_));
            screen.printText(label, ItemEnd::stay);
            const float value = enterValue(context_);
            // Four entries to a row, at columns 12, 26, 40 and 54.
            positions.entryColumn = toSingle(Wide{positions.entryColumn} + 14);
            if (positions.entryColumn > 60) {
                positions.entryColumn = 12;
                positions.entryRow = toSingle(Wide{positions.entryRow} + 1);
            }
            // Also keeps 0 away from the division in addResistor.
            if (value == 0) break;
            addResistor(sums, value);
        }
        // No values, or reciprocals that cancel exactly: back to the menu without a wait.
        if (sums.reciprocalSum == 0) return;
        const NetworkTotals totals = networkTotals(sums, series_);
        // The position has already moved past the closing entry. After one resistor the results
        // start on row 19; after three, the closing entry fills the fourth column, the row wraps
        // to 18 and they start on row 20.
        locateAt(screen, Wide{positions.entryRow} + 2, 1);
        const std::array<ResultLine, 3> lines{{
            {"   Total series -", totals.series, "   Total parallel -", totals.parallel},
            {"   Standard 5%  -", totals.seriesStandard.fivePercent, "   Standard 5%    -",
             totals.parallelStandard.fivePercent},
            {"   Standard 1%  -", totals.seriesStandard.onePercent, "   Standard 1%    -",
             totals.parallelStandard.onePercent},
        }};
        const std::string& picture = context_.constants.resultPicture;
        for (const ResultLine& line : lines) {
            screen.printText(margin, ItemEnd::stay);
            screen.printText(line.seriesLabel, ItemEnd::stay);
            screen.printUsing(picture, PrintItem{Number{line.seriesValue}}, ItemEnd::stay);
            screen.printText(line.parallelLabel, ItemEnd::stay);
            screen.printUsing(picture, PrintItem{Number{line.parallelValue}}, ItemEnd::newline);
        }
        context_.waiter.waitKeyOrClick();
    }

  private:
    OptionContext& context_;
    float& entryCount_;
    const StandardSeries& series_;
};

}  // namespace

// Both sums are rounded to 32 bits at every step. Values 100 and 300 give a series sum of 400 and
// a reciprocal sum of about 0.01333, hence 75 in parallel.
void addResistor(NetworkSums& sums, float value) {
    sums.reciprocalSum = toSingle(divide(1, value) + sums.reciprocalSum);
    sums.seriesSum = toSingle(Wide{sums.seriesSum} + value);
}

// Each total gets its own scale, used for both tables and for scaling back. For 400 and 75 the
// scales are 1 and 10, so the lookups use 400 and 750, and the parallel matches are divided by 10.
NetworkTotals networkTotals(const NetworkSums& sums, const StandardSeries& series) {
    NetworkTotals totals;
    totals.series = sums.seriesSum;
    totals.parallel = toSingle(divide(1, sums.reciprocalSum));
    const float parallelLog = decadeLog(totals.parallel);
    const float seriesLog = decadeLog(totals.series);
    const Wide parallelScale = decadeScale(parallelLog);
    const Wide seriesScale = decadeScale(seriesLog);
    const float parallelNormalised = toSingle(parallelScale * totals.parallel);
    const float seriesNormalised = toSingle(seriesScale * totals.series);
    // The window constant must belong to the table passed: nearestStandard reads the entry after
    // it, here 96 of 0 to 96.
    const float parallelOne =
        nearestStandard(series.onePercent, onePercentLastWindow, parallelNormalised);
    const float seriesOne =
        nearestStandard(series.onePercent, onePercentLastWindow, seriesNormalised);
    const float parallelFive =
        nearestStandard(series.fivePercent, fivePercentLastWindow, parallelNormalised);
    const float seriesFive =
        nearestStandard(series.fivePercent, fivePercentLastWindow, seriesNormalised);
    totals.parallelStandard = scaledBack(parallelFive, parallelOne, parallelScale);
    totals.seriesStandard = scaledBack(seriesFive, seriesOne, seriesScale);
    return totals;
}

void runResistorNetwork(OptionContext& context, CalculatorQuantities& quantities,
                        const StandardSeries& series) {
    ResistorNetwork(context, quantities.networkEntryCount, series).run();
}

}  // namespace vk
