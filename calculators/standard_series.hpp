#pragma once
// The 5% (E24) and 1% (E96) standard resistor values over one decade, 100 to 1000.
#include <array>
#include <span>

#include "console/value_lists.hpp"

namespace vk {

struct StandardSeries {
    std::array<float, 25> fivePercent{};
    std::array<float, 97> onePercent{};
};

// Index of the lower entry of each table's last pair.
inline constexpr std::size_t fivePercentLastWindow = 23;
inline constexpr std::size_t onePercentLastWindow = 95;

// Reads both tables from the value lists (start-up): the 5% list times 10, then the 1% list.
StandardSeries loadStandardSeries(ValueLists& lists);

// The table entry nearest to the normalised value, or 0 when it lies outside the table.
float nearestStandard(std::span<const float> table, std::size_t lastWindow, float normalised);

}  // namespace vk
