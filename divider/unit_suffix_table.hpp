#pragma once
// The unit suffixes of component texts, read from their value-list line.
#include <array>
#include <string>
#include <string_view>

#include "console/value_lists.hpp"

namespace vk {

struct UnitSuffix {
    std::string suffix;
    float multiplier = 1;
};

class UnitSuffixTable {
  public:
    static constexpr std::size_t size = 7;

    // Moves the lists' read position to the suffix line and reads the seven pairs.
    static UnitSuffixTable read(ValueLists& lists);

    // The multiplier of the row whose suffix equals the text's last character, else 1.
    float multiplierFor(std::string_view text) const;

    const std::array<UnitSuffix, size>& rows() const { return rows_; }

  private:
    std::array<UnitSuffix, size> rows_{};
};

}  // namespace vk
