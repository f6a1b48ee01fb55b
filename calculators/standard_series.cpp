#include "calculators/standard_series.hpp"

#include "console/builtin_lists.hpp"
#include "console/number_model.hpp"

namespace vk {

StandardSeries loadStandardSeries(ValueLists& lists) {
    StandardSeries series;
    // The 5% list holds 10 to 100; the table covers the decade 100 to 1000.
    for (float& value : series.fivePercent) value = toSingle(Wide{lists.readNumber()} * 10);
    lists.restoreList(onePercentLine);
    for (float& value : series.onePercent) value = lists.readNumber();
    return series;
}

float nearestStandard(std::span<const float> table, std::size_t lastWindow, float normalised) {
    checkSubscript(static_cast<long>(lastWindow) + 1, static_cast<long>(table.size()) - 1);
    float nearest = 0;
    // The first window that holds the value decides; a midpoint takes the upper entry.
    for (std::size_t i = 0; i <= lastWindow; ++i) {
        const float lower = table[i];
        const float upper = table[i + 1];
        if (nearest == 0 && lower <= normalised && normalised <= upper) {
            nearest = normalised < (Wide{lower} + upper) / 2 ? lower : upper;
        }
    }
    return nearest;
}

}  // namespace vk
