#pragma once
// The free number format and the "#" picture layouts.
#include <string>
#include <string_view>

#include "console/number_model.hpp"

namespace vk {

// A blank or "-" followed by the number, no trailing blank.
std::string formatFree(const Number& value);
inline std::string numberToText(const Number& value) {
    return formatFree(value);
}

// The text printUsing writes for one number; faults Illegal function call for a bad picture.
std::string layoutPicture(std::string_view picture, const Number& value);

}  // namespace vk
