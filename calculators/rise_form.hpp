#pragma once
// The screen the capacitor and inductor rise solvers share: five labelled quantities on rows 17
// to 21, typed in the units of their labels and held in base units.
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include "console/option_context.hpp"

namespace vk {

struct RiseField {
    std::string_view label;
    Wide unitsPerBase;  // typed value / unitsPerBase is held; held value x unitsPerBase is shown
    bool shownAs64Bit;  // the shown value is formed as a 64-bit real (the factor is one)
};

inline constexpr std::size_t riseFieldCount = 5;

class RiseForm {
  public:
    RiseForm(OptionContext& context, const std::array<RiseField, riseFieldCount>& fields,
             const std::array<float*, riseFieldCount>& values);

    // Heading, labels, and the positions: entries at column 50 from row 17, results at 51.
    void printForm();
    // Prompted entry on the field's own row, scaled to base units.
    void enter(std::size_t field);
    // Every quantity greater than 0 through resultPicture, in row order.
    void showKnown();
    // The whole option: the form, the first four entries, the steps and the known values; the
    // fifth entry, the steps and the values again when it is still 0; then the wait.
    void run(const std::function<void()>& applySteps);

  private:
    OptionContext& context_;
    const std::array<RiseField, riseFieldCount>& fields_;
    std::array<float*, riseFieldCount> values_;
};

}  // namespace vk
