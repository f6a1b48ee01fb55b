#pragma once
// The program's built-in value lists and where each list begins.
#include <cstddef>
#include <string>
#include <vector>

namespace vk {

std::vector<std::string> builtinListLines();

inline constexpr std::size_t pointerRoutineLine = 0;  // 18 &H bytes on nine lines
inline constexpr std::size_t fivePercentLine = 9;     // 25 values on two lines
inline constexpr std::size_t onePercentLine = 11;     // 97 values on seven lines
inline constexpr std::size_t unitSuffixLine = 18;     // seven suffix/multiplier pairs

}  // namespace vk
