#pragma once
// Option 3: series and parallel totals of any number of resistors with their standard values.
#include "calculators/standard_series.hpp"

namespace vk {

struct StandardMatch {
    float fivePercent = 0;
    float onePercent = 0;
};

struct NetworkTotals {
    float series = 0;
    float parallel = 0;
    StandardMatch seriesStandard;
    StandardMatch parallelStandard;
};

// The totals from the sum of the values and the sum of their reciprocals (not 0), and the
// nearest standard values of each; a total of 0 or below faults at its logarithm.
NetworkTotals networkTotals(float seriesSum, float reciprocalSum, const StandardSeries& series);

}  // namespace vk
