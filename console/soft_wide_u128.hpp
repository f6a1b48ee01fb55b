#pragma once
// An unsigned 128-bit integer made of two 64-bit halves, for compilers without a 128-bit integer
// type (32-bit targets). It gives the same results as `unsigned __int128` for every operation the
// software wide real uses: arithmetic modulo 2^128, shifts below 128, comparisons, conversions.
#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace vk::soft {

template <std::integral Int>
constexpr bool isNegative(Int value) {
    if constexpr (std::is_signed_v<Int>) {
        return value < 0;
    } else {
        return false;
    }
}

class PortableU128 {
  public:
    constexpr PortableU128() = default;
    // Like the builtin type: a negative value is taken modulo 2^128.
    template <std::integral Int>
    constexpr PortableU128(Int value)  // NOLINT(google-explicit-constructor)
        : high_(isNegative(value) ? ~std::uint64_t{0} : 0),
          low_(static_cast<std::uint64_t>(value)) {}
    // Truncated towards zero; for non-negative values below 2^128.
    explicit constexpr PortableU128(double value) {
        const double top = value * 0x1p-64;
        high_ = static_cast<std::uint64_t>(top);
        low_ = static_cast<std::uint64_t>(value - static_cast<double>(high_) * 0x1p64);
    }
    static constexpr PortableU128 fromHalves(std::uint64_t high, std::uint64_t low) {
        PortableU128 value;
        value.high_ = high;
        value.low_ = low;
        return value;
    }

    constexpr std::uint64_t high() const { return high_; }
    constexpr std::uint64_t low() const { return low_; }

    template <std::integral Int>
    explicit constexpr operator Int() const {
        return static_cast<Int>(low_);
    }
    explicit constexpr operator bool() const { return (high_ | low_) != 0; }
    // Rounded to nearest, halves to even, as the builtin conversion.
    explicit constexpr operator double() const {
        if (high_ == 0) return static_cast<double>(low_);
        // Keep the top 64 bits with every lower bit or-ed into the lowest: one rounding to 53 bits
        // of that gives the same double as rounding the whole value.
        const int zeros = std::countl_zero(high_);
        const std::uint64_t top = (high_ << zeros) | (zeros != 0 ? low_ >> (64 - zeros) : 0) |
                                  ((low_ << zeros) != 0 ? 1 : 0);
        const int shift = 64 - zeros;
        double result = static_cast<double>(top);
        for (int i = 0; i < shift; ++i) result *= 2;
        return result;
    }

    friend constexpr bool operator==(PortableU128 a, PortableU128 b) = default;
    friend constexpr std::strong_ordering operator<=>(PortableU128 a, PortableU128 b) {
        if (a.high_ != b.high_) return a.high_ <=> b.high_;
        return a.low_ <=> b.low_;
    }

    friend constexpr PortableU128 operator+(PortableU128 a, PortableU128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        return fromHalves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr PortableU128 operator-(PortableU128 a, PortableU128 b) {
        return fromHalves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    friend constexpr PortableU128 operator*(PortableU128 a, PortableU128 b) {
        PortableU128 product = wideProduct(a.low_, b.low_);
        product.high_ += a.high_ * b.low_ + a.low_ * b.high_;
        return product;
    }
    friend constexpr PortableU128 operator/(PortableU128 a, PortableU128 b) {
        PortableU128 remainder;
        return divide(a, b, remainder);
    }
    friend constexpr PortableU128 operator%(PortableU128 a, PortableU128 b) {
        PortableU128 remainder;
        divide(a, b, remainder);
        return remainder;
    }

    friend constexpr PortableU128 operator&(PortableU128 a, PortableU128 b) {
        return fromHalves(a.high_ & b.high_, a.low_ & b.low_);
    }
    friend constexpr PortableU128 operator|(PortableU128 a, PortableU128 b) {
        return fromHalves(a.high_ | b.high_, a.low_ | b.low_);
    }
    friend constexpr PortableU128 operator^(PortableU128 a, PortableU128 b) {
        return fromHalves(a.high_ ^ b.high_, a.low_ ^ b.low_);
    }
    constexpr PortableU128 operator~() const { return fromHalves(~high_, ~low_); }

    // Shifts by 0 to 127 bits.
    friend constexpr PortableU128 operator<<(PortableU128 a, int shift) {
        if (shift == 0) return a;
        if (shift >= 64) return fromHalves(a.low_ << (shift - 64), 0);
        return fromHalves(a.high_ << shift | a.low_ >> (64 - shift), a.low_ << shift);
    }
    friend constexpr PortableU128 operator>>(PortableU128 a, int shift) {
        if (shift == 0) return a;
        if (shift >= 64) return fromHalves(0, a.high_ >> (shift - 64));
        return fromHalves(a.high_ >> shift, a.low_ >> shift | a.high_ << (64 - shift));
    }

    constexpr PortableU128& operator+=(PortableU128 b) { return *this = *this + b; }
    constexpr PortableU128& operator-=(PortableU128 b) { return *this = *this - b; }
    constexpr PortableU128& operator*=(PortableU128 b) { return *this = *this * b; }
    constexpr PortableU128& operator/=(PortableU128 b) { return *this = *this / b; }
    constexpr PortableU128& operator%=(PortableU128 b) { return *this = *this % b; }
    constexpr PortableU128& operator&=(PortableU128 b) { return *this = *this & b; }
    constexpr PortableU128& operator|=(PortableU128 b) { return *this = *this | b; }
    constexpr PortableU128& operator<<=(int shift) { return *this = *this << shift; }
    constexpr PortableU128& operator>>=(int shift) { return *this = *this >> shift; }
    constexpr PortableU128& operator++() { return *this += 1; }
    constexpr PortableU128& operator--() { return *this -= 1; }

  private:
    // The full product of two 64-bit halves, from 32-bit pieces.
    static constexpr PortableU128 wideProduct(std::uint64_t a, std::uint64_t b) {
        constexpr std::uint64_t mask = 0xFFFFFFFFu;
        const std::uint64_t a0 = a & mask, a1 = a >> 32;
        const std::uint64_t b0 = b & mask, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & mask) + (p10 & mask);
        return fromHalves(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
                          (middle << 32) | (p00 & mask));
    }

    static constexpr int bitLength(PortableU128 a) {
        return a.high_ != 0 ? 128 - std::countl_zero(a.high_) : 64 - std::countl_zero(a.low_);
    }

    // Long division, one quotient bit a step from the divisor aligned under the dividend's top
    // bit. The divisor is non-zero (the builtin type has no result for zero either).
    static constexpr PortableU128 divide(PortableU128 a, PortableU128 b, PortableU128& remainder) {
        if (a.high_ == 0 && b.high_ == 0) {
            remainder = a.low_ % b.low_;
            return a.low_ / b.low_;
        }
        PortableU128 quotient;
        if (a >= b) {
            const int steps = bitLength(a) - bitLength(b);
            PortableU128 divisor = b << steps;
            for (int i = steps; i >= 0; --i) {
                quotient <<= 1;
                if (a >= divisor) {
                    a -= divisor;
                    quotient.low_ |= 1;
                }
                divisor >>= 1;
            }
        }
        remainder = a;
        return quotient;
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

}  // namespace vk::soft
