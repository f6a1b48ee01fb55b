/*
 * Cuts, upper-cases and builds strings of 8-bit codes. Counts and codes arrive signed and are
 * range-checked before the cast to an unsigned type, so a bad argument faults instead of wrapping.
 */
#include "console/text_ops.hpp"

#include <algorithm>

#include "console/characters.hpp"
#include "console/number_model.hpp"

namespace vk {

namespace {

std::size_t checkedCount(long n) {
    if (n < 0) throw Fault(FaultKind::illegalFunctionCall);
    return static_cast<std::size_t>(n);
}

}  // namespace

std::string leftText(std::string_view text, long n) {
    return std::string(text.substr(0, checkedCount(n)));
}

std::string rightText(std::string_view text, long n) {
    // Clamping keeps the start from wrapping below zero: for "abc" and n = 5 the whole string is
    // taken.
    const std::size_t count = std::min(checkedCount(n), text.size());
    return std::string(text.substr(text.size() - count));
}

std::string upperText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = upperCase(c);
    return upper;
}

std::string characterText(long code) {
    if (code < 0 || code > 255) throw Fault(FaultKind::illegalFunctionCall);
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

}  // namespace vk
