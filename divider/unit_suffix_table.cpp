/*
 * Loads the suffix rows afresh from a value list on each call to read(), then matches them against
 * the last character of a text.
 */
#include "divider/unit_suffix_table.hpp"

#include "console/builtin_lists.hpp"

namespace vk {

UnitSuffixTable UnitSuffixTable::read(ValueLists& lists) {
    UnitSuffixTable table;
    lists.restoreList(unitSuffixLine);
    for (UnitSuffix& row : table.rows_) {
        row.suffix = lists.readText();
        row.multiplier = lists.readNumber();
    }
    return table;
}

float UnitSuffixTable::multiplierFor(std::string_view text) const {
    float multiplier = 1;
    if (text.empty()) return multiplier;
    const std::string_view last = text.substr(text.size() - 1);
    for (const UnitSuffix& row : rows_) {
        // The match is case-sensitive, and a later row with the same suffix would win.
        if (row.suffix == last) multiplier = row.multiplier;
    }
    return multiplier;
}

}  // namespace vk
