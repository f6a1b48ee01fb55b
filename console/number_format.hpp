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
// The free format without the blank that stands for a plus sign ("5032.921", "-3.5", ".25"): a
// number as data, in a table cell or a JSON string.
std::string formatFreeBare(const Number& value);

namespace detail {
// The free format of a 32- or 64-bit real by its 16-digit expansion, without formatFree's
// shortcut for whole numbers; the tests compare the two.
std::string formatFreeExpanded(const Number& value);
}  // namespace detail

// The text printUsing writes for one number; faults Illegal function call for a bad picture.
std::string layoutPicture(std::string_view picture, const Number& value);

}  // namespace vk
