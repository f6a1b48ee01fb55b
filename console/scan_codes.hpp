#pragma once
// Scan codes of PC keys that every front end and the key-script reader produce the same way.
#include <array>
#include <cstdint>

namespace vk::scanCodes {

// Alt with a letter A to Z: the scan code of the letter's key, by keyboard row.
inline constexpr std::array<std::uint8_t, 26> altLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                            36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                            31, 20, 22, 47, 17, 45, 21, 44};
inline constexpr std::uint8_t altOne = 120;  // Alt+1..Alt+9 are 120..128, Alt+0 is 129
inline constexpr std::uint8_t altZero = 129;
inline constexpr std::uint8_t shiftTab = 15;
inline constexpr std::uint8_t ctrlTab = 148;

}  // namespace vk::scanCodes
