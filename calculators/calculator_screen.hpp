#pragma once
// Screen steps the calculator options share: the entry form, positions held as reals, the
// result field and the entries.
#include <span>
#include <string_view>

#include "console/option_context.hpp"

namespace vk {

// Positions are whole numbers held as 32-bit reals, rounded where they are used.
void locateAt(TextScreen& screen, Wide row, Wide column);

// promptMargin and the heading, an empty line, then promptMargin and each label on its own line.
void printEntryForm(OptionContext& context, std::string_view heading,
                    std::span<const std::string_view> labels);

// The value through resultPicture at (row, resultColumn), then a line end.
void showResult(OptionContext& context, Wide row, const Number& value);

// Prompted entry with an empty prompt: "? " at the cursor, an empty line reads 0.
float enterValue(OptionContext& context);

}  // namespace vk
