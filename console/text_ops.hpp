#pragma once
// Text operations on strings of 8-bit character codes.
#include <string>
#include <string_view>

namespace vk {

std::string leftText(std::string_view text, long n);   // n < 0 faults
std::string rightText(std::string_view text, long n);  // n < 0 faults
std::string upperText(std::string_view text);
std::string characterText(long code);  // outside 0..255 faults

}  // namespace vk
