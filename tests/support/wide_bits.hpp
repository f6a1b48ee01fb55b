#pragma once
// The x87 extended format's bits, read from and written to both wide reals, so that the hardware
// long double and the software wide real can be compared and fed the same operands.
#include <cstdint>
#include <cstring>

#include "console/soft_wide.hpp"

namespace vk::test {

struct WideBits {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    bool operator==(const WideBits&) const = default;
};

inline WideBits bitsOf(long double x) {
    WideBits b;
    std::memcpy(&b.significand, &x, 8);
    std::memcpy(&b.signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return b;
}

inline WideBits bitsOf(SoftWide x) {
    return {x.significand(),
            static_cast<std::uint16_t>((x.negative() ? 0x8000 : 0) | x.biasedExponent())};
}

inline long double hardOf(WideBits b) {
    long double x = 0;
    std::memcpy(&x, &b.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &b.signExponent, 2);
    return x;
}

inline SoftWide softOf(WideBits b) {
    return SoftWide::fromBits((b.signExponent & 0x8000) != 0, b.signExponent & 0x7FFF,
                              b.significand);
}

}  // namespace vk::test
