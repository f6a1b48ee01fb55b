#pragma once
// Option 3: series and parallel totals of any number of resistors with their standard values.
#include "calculators/standard_series.hpp"

namespace vk {

// The running sums of one list of resistors.
struct NetworkSums {
    float seriesSum = 0;      // sum of the values
    float reciprocalSum = 0;  // sum of their reciprocals
};

// Adds one value (not 0; negative values included) to both sums.
void addResistor(NetworkSums& sums, float value);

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

// The totals (the reciprocal sum is not 0) and the nearest standard values of each; a total of 0
// or below faults at its logarithm.
NetworkTotals networkTotals(const NetworkSums& sums, const StandardSeries& series);

}  // namespace vk
