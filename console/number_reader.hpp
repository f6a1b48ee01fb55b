#pragma once
// The number reader shared by textToNumber, prompted entry and the value lists.
#include <cstddef>
#include <string_view>

namespace vk {

enum class NumberRefusal { none, overflow, typeMismatch };

struct NumberScan {
    double value = 0;          // the number held as a 64-bit real
    std::size_t end = 0;       // position after the number (and its type character)
    bool hasDigits = false;    // false: nothing was read and end == start
    bool hexOrOctal = false;   // &H / &O / & form (a 16-bit whole number)
    bool hasPoint = false;     // a "." was read
    bool hasExponent = false;  // an E or D exponent with digits was read
    char typeCharacter = 0;    // '!', '#', '%' or '&' when one followed the number, else 0
    NumberRefusal refusal = NumberRefusal::none;
};

// Reads one number starting at `start`; never faults, reports refusals instead.
// &H and &O forms are 16-bit patterns: &H8000 to &HFFFF read as -32768 to -1, and a form above
// &HFFFF (&O177777) is refused with overflow.
NumberScan scanNumber(std::string_view text, std::size_t start = 0);

// The leading number of a text as a 64-bit real; faults Overflow or Type mismatch.
double textToNumber(std::string_view text);

}  // namespace vk
