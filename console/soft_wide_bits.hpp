#pragma once
// Internal to the software wide real: 128-bit significands and the one rounding step that every
// operation ends with. The 128-bit steps use the compiler's 128-bit integer where it has one, and
// two 64-bit halves elsewhere (or with VOLTKIT_PORTABLE_U128); both give the same bits.
#include <bit>
#include <cstdint>

#include "console/soft_wide.hpp"

#if defined(__SIZEOF_INT128__) && !defined(VOLTKIT_PORTABLE_U128)
#define VOLTKIT_U128_IS_BUILTIN 1
#else
#define VOLTKIT_U128_IS_BUILTIN 0
#include "console/soft_wide_u128.hpp"
#endif

namespace vk::soft {

#if VOLTKIT_U128_IS_BUILTIN
using U128 = unsigned __int128;
#else
using U128 = PortableU128;
#endif

constexpr int bias = SoftWide::exponentBias;
constexpr std::uint16_t maxBiased = 0x7FFF;
constexpr std::uint64_t topBit = std::uint64_t{1} << 63;

constexpr std::uint64_t high(U128 value) {
    return static_cast<std::uint64_t>(value >> 64);
}
constexpr std::uint64_t low(U128 value) {
    return static_cast<std::uint64_t>(value);
}
constexpr U128 join(std::uint64_t hi, std::uint64_t lo) {
    return (static_cast<U128>(hi) << 64) | lo;
}

constexpr int leadingZeros(U128 value) {
    return high(value) != 0 ? std::countl_zero(high(value)) : 64 + std::countl_zero(low(value));
}

// value >> shift with every bit shifted out or-ed into bit 0 (any shift >= 0).
constexpr U128 shiftRightJam(U128 value, int shift) {
    if (shift <= 0) return value;
    if (shift >= 128) return value != 0 ? 1 : 0;
    const U128 lost = value & ((U128{1} << shift) - 1);
    return (value >> shift) | (lost != 0 ? 1 : 0);
}

// A finite non-zero value as significand x 2^(exponent - 63), the significand normalised.
struct Unpacked {
    bool negative = false;
    int exponent = 0;
    std::uint64_t significand = 0;
};

inline Unpacked unpack(SoftWide x) {
    Unpacked u;
    u.negative = x.negative();
    std::uint64_t significand = x.significand();
    int exponent = x.biasedExponent() == 0 ? 1 - bias : x.biasedExponent() - bias;
    const int shift = std::countl_zero(significand);
    u.significand = significand << shift;
    u.exponent = exponent - shift;
    return u;
}

// The result of rounding a value to `precision` bits with `minExponent` as its lowest exponent.
struct Rounded {
    std::uint64_t significand = 0;  // below 2^precision; below 2^(precision - 1) when subnormal
    int exponent = 0;               // exponent of bit precision - 1
};

// Rounds significand x 2^(exponent - 127) (significand non-zero) to nearest, halves to even.
constexpr Rounded roundTo(U128 significand, int exponent, int precision, int minExponent) {
    const int zeros = leadingZeros(significand);
    significand <<= zeros;
    exponent -= zeros;
    int shift = 128 - precision;
    if (exponent < minExponent) {
        shift += minExponent - exponent;
        exponent = minExponent;
    }
    U128 kept = 0;
    bool up = false;
    if (shift > 128) {
        up = false;
    } else if (shift == 128) {
        up = significand > (U128{1} << 127);
    } else {
        kept = significand >> shift;
        const U128 rest = significand & ((U128{1} << shift) - 1);
        const U128 half = U128{1} << (shift - 1);
        up = rest > half || (rest == half && (kept & 1) != 0);
    }
    if (up) ++kept;
    if ((kept >> precision) != 0) {
        kept >>= 1;
        ++exponent;
    }
    return {static_cast<std::uint64_t>(kept), exponent};
}

// The wide value nearest to +-significand x 2^(exponent - 127).
inline SoftWide pack(bool negative, int exponent, U128 significand) {
    if (significand == 0) return SoftWide::fromBits(negative, 0, 0);
    const Rounded r = roundTo(significand, exponent, 64, 1 - bias);
    if (r.exponent + bias >= maxBiased) return SoftWide::fromBits(negative, maxBiased, topBit);
    const bool normal = (r.significand & topBit) != 0;
    return SoftWide::fromBits(negative, static_cast<std::uint16_t>(normal ? r.exponent + bias : 0),
                              r.significand);
}

}  // namespace vk::soft
