#pragma once
// A software real in the x87 extended format: 64-bit significand with an explicit integer bit,
// 15-bit exponent, round to nearest with halves to even on every operation, gradual underflow,
// infinities and NaNs. Gives the same bits as the x87 unit for every operation it offers.
#include <concepts>
#include <cstdint>

namespace vk {

class SoftWide {
  public:
    static constexpr int digits = 64;
    static constexpr int maxExponent = 16384;
    static constexpr int minExponent = -16381;
    static constexpr int exponentBias = 16383;

    constexpr SoftWide() = default;
    SoftWide(float value);   // NOLINT(google-explicit-constructor): widening is exact
    SoftWide(double value);  // NOLINT(google-explicit-constructor)
    template <std::integral Int>
    SoftWide(Int value)  // NOLINT(google-explicit-constructor)
        : SoftWide(fromInteger(value < 0, value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                    : static_cast<std::uint64_t>(value))) {}
    // A hardware long double has no place on this path.
    SoftWide(long double) = delete;

    // The value with these fields: sign, biased exponent (0 to 32767) and significand.
    static constexpr SoftWide fromBits(bool negative, std::uint16_t exponent,
                                       std::uint64_t significand) {
        SoftWide value;
        value.signExponent_ =
            static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | (exponent & 0x7FFFu));
        value.significand_ = significand;
        return value;
    }
    static SoftWide fromInteger(bool negative, std::uint64_t magnitude);

    bool negative() const { return (signExponent_ & 0x8000u) != 0; }
    std::uint16_t biasedExponent() const { return signExponent_ & 0x7FFFu; }
    std::uint64_t significand() const { return significand_; }

    bool isNan() const;
    bool isInf() const;
    bool isFinite() const { return biasedExponent() != 0x7FFF; }
    bool isZero() const { return biasedExponent() == 0 && significand_ == 0; }

    // Rounded to nearest, halves to even, with gradual underflow and overflow to infinity.
    explicit operator float() const;
    explicit operator double() const;
    // Truncated towards zero. Outside the 64-bit range (and for NaN) the 64-bit conversion gives
    // its lowest value, as the x87 unit does; the narrower ones are meant for values in range.
    explicit operator std::int64_t() const { return truncated(); }
    explicit operator std::int32_t() const { return narrowed<std::int32_t>(); }
    explicit operator std::int16_t() const { return narrowed<std::int16_t>(); }

    SoftWide operator-() const { return fromBits(!negative(), biasedExponent(), significand_); }
    SoftWide operator+() const { return *this; }

    friend SoftWide operator+(SoftWide a, SoftWide b);
    friend SoftWide operator-(SoftWide a, SoftWide b);
    friend SoftWide operator*(SoftWide a, SoftWide b);
    friend SoftWide operator/(SoftWide a, SoftWide b);
    SoftWide& operator+=(SoftWide other) { return *this = *this + other; }
    SoftWide& operator-=(SoftWide other) { return *this = *this - other; }
    SoftWide& operator*=(SoftWide other) { return *this = *this * other; }
    SoftWide& operator/=(SoftWide other) { return *this = *this / other; }

    // Ordered comparisons with a NaN are false; -0 equals +0.
    friend bool operator==(SoftWide a, SoftWide b);
    friend bool operator<(SoftWide a, SoftWide b);
    friend bool operator>(SoftWide a, SoftWide b) { return b < a; }
    friend bool operator<=(SoftWide a, SoftWide b) { return a < b || a == b; }
    friend bool operator>=(SoftWide a, SoftWide b) { return b < a || a == b; }

  private:
    std::int64_t truncated() const;
    template <typename Int>
    Int narrowed() const {
        return static_cast<Int>(truncated());
    }

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

// Correctly rounded square root; NaN for negative operands other than -0.
SoftWide sqrt(SoftWide x);
// The whole numbers below (floor) or nearest with halves to even (nearbyInt).
SoftWide floor(SoftWide x);
SoftWide nearbyInt(SoftWide x);
// nearbyInt(x) as a 64-bit integer, with the 64-bit conversion's lowest value where that does not
// fit (and for NaN and infinities), as the x87 unit's rounding store gives it.
std::int64_t nearestInteger(SoftWide x);
SoftWide fabs(SoftWide x);
// x times 2 to the power n, rounded once.
SoftWide scaleByPowerOfTwo(SoftWide x, int n);

// The transcendental functions, evaluated in a wider working precision and rounded once.
SoftWide log(SoftWide x);
SoftWide log2(SoftWide x);
SoftWide exp(SoftWide x);
SoftWide pow(SoftWide x, SoftWide y);
SoftWide sin(SoftWide x);
SoftWide cos(SoftWide x);

}  // namespace vk
