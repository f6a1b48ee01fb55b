/*
 * Does x87-style arithmetic in integers by working on the sign, exponent and significand fields.
 * An operation first settles NaN, infinite and zero operands, because unpack needs a finite
 * non-zero value to normalise. The arithmetic operators then build a 128-bit result, with lost
 * bits folded into bit 0, and hand it to pack, which does the single rounding. Conversions to
 * float and double share the same rounding step through narrow, while widening is exact. Values
 * are passed by copy and no state is kept between calls.
 */
#include "console/soft_wide.hpp"

#include <bit>
#include <cmath>
#include <version>

#include "console/soft_wide_bits.hpp"

namespace vk {

using soft::bias;
using soft::high;
using soft::low;
using soft::maxBiased;
using soft::pack;
using soft::topBit;
using soft::U128;
using soft::unpack;
using soft::Unpacked;

namespace {

// std::bit_cast where the standard library has it; older ones (the WebAssembly build's libc++)
// get the compiler's builtin that std::bit_cast is made of.
template <class To, class From>
To bitCast(const From& from) {
#ifdef __cpp_lib_bit_cast
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

constexpr std::uint64_t quietBit = std::uint64_t{1} << 62;

// The x87 default NaN, produced by invalid operations.
SoftWide defaultNan() {
    return SoftWide::fromBits(true, maxBiased, topBit | quietBit);
}

SoftWide infinity(bool negative) {
    // The integer bit is explicit in this format, so an infinity carries significand 2^63, not 0.
    return SoftWide::fromBits(negative, maxBiased, topBit);
}

SoftWide quieted(SoftWide nan) {
    // Sign and payload survive; only the integer and quiet bits are forced on.
    return SoftWide::fromBits(nan.negative(), maxBiased, nan.significand() | topBit | quietBit);
}

bool isSignalling(SoftWide x) {
    return x.isNan() && (x.significand() & quietBit) == 0;
}

// The NaN an operation with a NaN operand gives: a quiet NaN operand before a signalling one,
// else the one with the larger significand; quieted.
SoftWide propagate(SoftWide a, SoftWide b) {
    // At least one operand must be a NaN: with two numbers this line would turn b into one.
    if (!a.isNan()) return quieted(b);
    if (!b.isNan()) return quieted(a);
    if (isSignalling(a) != isSignalling(b)) return quieted(isSignalling(a) ? b : a);
    if (a.significand() != b.significand()) {
        return quieted(a.significand() > b.significand() ? a : b);
    }
    // With equal significands the positive NaN wins; if the signs match too, either choice gives
    // the same bits.
    return quieted(a.negative() ? b : a);
}

// Rounds a wide value to a binary format of `precision` bits and `exponentBits`, returning the
// format's bit pattern.
template <typename Bits>
Bits narrow(SoftWide x, int precision, int exponentBits) {
    // The precision counts the hidden bit, so float is 24 and 8 (bias 127) and double is 53 and 11
    // (bias 1023).
    const int formatBias = (1 << (exponentBits - 1)) - 1;
    const Bits signBit =
        static_cast<Bits>(Bits{x.negative() ? 1u : 0u} << (precision + exponentBits - 1));
    const Bits maxExponentField = static_cast<Bits>((Bits{1} << exponentBits) - 1);
    const int fractionBits = precision - 1;
    if (x.isNan()) {
        // The shift leaves the integer bit just above the fraction, on the lowest exponent bit.
        // That bit is already set in a NaN, so or-ing it in changes nothing.
        const Bits payload = static_cast<Bits>(x.significand() >> (64 - precision));
        return signBit | static_cast<Bits>(maxExponentField << fractionBits) |
               static_cast<Bits>(payload | (Bits{1} << (fractionBits - 1)));
    }
    if (x.isInf()) return signBit | static_cast<Bits>(maxExponentField << fractionBits);
    if (x.isZero()) return signBit;
    const Unpacked u = unpack(x);
    // Rounding goes straight from 64 bits to the final width, with the format's lowest normal
    // exponent as the floor, so a subnormal result is not rounded twice.
    const soft::Rounded r =
        soft::roundTo(soft::join(u.significand, 0), u.exponent, precision, 1 - formatBias);
    // Tested after rounding, since a carry can raise the exponent: 2^128 - 2^103 rounds to 2^128
    // as a float, field 128 + 127 = 255, hence infinity.
    if (r.exponent + formatBias >= static_cast<int>(maxExponentField)) {
        return signBit | static_cast<Bits>(maxExponentField << fractionBits);
    }
    const Bits fraction =
        static_cast<Bits>(r.significand & ((std::uint64_t{1} << fractionBits) - 1));
    // A subnormal that rounds up to 2^fractionBits has become the smallest normal number and gets
    // exponent field 1 here.
    const bool normal = (r.significand >> fractionBits) != 0;
    const Bits exponentField = normal ? static_cast<Bits>(r.exponent + formatBias) : Bits{0};
    return signBit | static_cast<Bits>(exponentField << fractionBits) | fraction;
}

// A binary format's bit pattern widened exactly.
template <typename Bits>
SoftWide widen(Bits bits, int precision, int exponentBits) {
    const int fractionBits = precision - 1;
    const int formatBias = (1 << (exponentBits - 1)) - 1;
    const bool negative = (bits >> (precision + exponentBits - 1)) != 0;
    const int exponentField =
        static_cast<int>((bits >> fractionBits) & ((Bits{1} << exponentBits) - 1));
    const std::uint64_t fraction =
        static_cast<std::uint64_t>(bits & ((Bits{1} << fractionBits) - 1));
    if (exponentField == (1 << exponentBits) - 1) {
        if (fraction == 0) return infinity(negative);
        // A NaN keeps its payload; a signalling one is quieted.
        return SoftWide::fromBits(negative, maxBiased,
                                  topBit | quietBit | (fraction << (64 - precision)));
    }
    if (exponentField == 0) {
        if (fraction == 0) return SoftWide::fromBits(negative, 0, 0);
        // A subnormal is fraction x 2^(1 - formatBias - fractionBits), and pack scales by
        // 2^(exponent - 127), hence the + 127. The smallest float passes -22 with fraction 1,
        // which is 2^-149, a normal number in the wide format.
        return pack(negative, 1 - formatBias - fractionBits + 127, fraction);
    }
    return SoftWide::fromBits(negative,
                              static_cast<std::uint16_t>(exponentField - formatBias + bias),
                              topBit | (fraction << (64 - precision)));
}

U128 isqrt(U128 n) {
    // A double estimate, Newton steps, then a correction to the exact root (below 2^64).
    constexpr U128 largest = ~std::uint64_t{0};
    U128 root = static_cast<U128>(std::sqrt(static_cast<double>(n)));
    // For n close to 2^128 the estimate can round to 2^64, whose square would wrap to 0 in 128
    // bits and defeat the correction loops below.
    if (root > largest) root = largest;
    if (root == 0) root = 1;
    for (int i = 0; i < 2; ++i) {
        root = (root + n / root) / 2;
        // A step can overshoot again: n = 2^128 - 1 with root 2^64 - 1 gives n / root = 2^64 + 1
        // and a mean of 2^64.
        if (root > largest) root = largest;
    }
    while (root * root > n) --root;
    while (root < largest && (root + 1) * (root + 1) <= n) ++root;
    return root;
}

}  // namespace

SoftWide::SoftWide(float value)
    : SoftWide(widen<std::uint32_t>(bitCast<std::uint32_t>(value), 24, 8)) {}

SoftWide::SoftWide(double value)
    : SoftWide(widen<std::uint64_t>(bitCast<std::uint64_t>(value), 53, 11)) {}

SoftWide SoftWide::fromInteger(bool negative, std::uint64_t magnitude) {
    // Zero has no leading one to normalise, and a negative flag is dropped here, so the result is
    // +0.
    if (magnitude == 0) return fromBits(false, 0, 0);
    const int shift = std::countl_zero(magnitude);
    // Exact for any magnitude, as 64 bits fit the significand: 5 has 61 leading zeros, giving
    // exponent 2 and significand 5 x 2^61.
    return fromBits(negative, static_cast<std::uint16_t>(63 - shift + bias), magnitude << shift);
}

bool SoftWide::isNan() const {
    return biasedExponent() == maxBiased && (significand_ & ~topBit) != 0;
}

bool SoftWide::isInf() const {
    return biasedExponent() == maxBiased && (significand_ & ~topBit) == 0;
}

SoftWide::operator float() const {
    return bitCast<float>(narrow<std::uint32_t>(*this, 24, 8));
}

SoftWide::operator double() const {
    return bitCast<double>(narrow<std::uint64_t>(*this, 53, 11));
}

std::int64_t SoftWide::truncated() const {
    constexpr std::int64_t lowest = INT64_MIN;
    if (!isFinite() || isZero()) return isZero() ? 0 : lowest;
    const Unpacked u = unpack(*this);
    if (u.exponent < 0) return 0;
    // From exponent 63 the magnitude is at least 2^63. The one such value that fits, -2^63, is
    // itself the lowest integer.
    if (u.exponent > 62) return lowest;
    // Dropping the fraction from the magnitude truncates towards zero: 2.75 has exponent 1, the
    // shift by 62 leaves 2, and -2.75 gives -2.
    const std::uint64_t magnitude = u.significand >> (63 - u.exponent);
    const auto value = static_cast<std::int64_t>(magnitude);
    return u.negative ? -value : value;
}

SoftWide operator+(SoftWide a, SoftWide b) {
    if (a.isNan() || b.isNan()) return propagate(a, b);
    if (a.isInf() || b.isInf()) {
        if (a.isInf() && b.isInf() && a.negative() != b.negative()) return defaultNan();
        return a.isInf() ? a : b;
    }
    if (a.isZero() || b.isZero()) {
        if (!a.isZero()) return a;
        if (!b.isZero()) return b;
        return SoftWide::fromBits(a.negative() && b.negative(), 0, 0);
    }
    Unpacked x = unpack(a);
    Unpacked y = unpack(b);
    // With the larger magnitude in x, the subtraction below cannot wrap and the result takes the
    // sign of x.
    if (y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand)) {
        std::swap(x, y);
    }
    // value = significand x 2^(exponent - 127) with the larger operand's exponent.
    const U128 larger = soft::join(x.significand, 0);
    // The jammed bit records that something non-zero was shifted out, so pack can tell an exact
    // half from slightly more or less.
    const U128 smaller = soft::shiftRightJam(soft::join(y.significand, 0), x.exponent - y.exponent);
    if (x.negative == y.negative) {
        const U128 sum = larger + smaller;
        // An unsigned sum below one of its operands has wrapped: 1 + 1 adds 2^127 twice and gives
        // 0, and the lost carry returns as bit 127 with the exponent one higher.
        if (sum < larger) {
            // A carry out of bit 127.
            const U128 halved = soft::shiftRightJam(sum, 1) | (U128{1} << 127);
            return pack(x.negative, x.exponent + 1, halved);
        }
        return pack(x.negative, x.exponent, sum);
    }
    const U128 difference = larger - smaller;
    // Exact cancellation gives +0; pack would keep the sign of x for a zero significand.
    if (difference == 0) return SoftWide::fromBits(false, 0, 0);
    return pack(x.negative, x.exponent, difference);
}

SoftWide operator-(SoftWide a, SoftWide b) {
    // NaNs are handled before b is negated, as negation would flip a NaN's sign and could change
    // the propagated result.
    if (a.isNan() || b.isNan()) return propagate(a, b);
    return a + -b;
}

SoftWide operator*(SoftWide a, SoftWide b) {
    if (a.isNan() || b.isNan()) return propagate(a, b);
    const bool negative = a.negative() != b.negative();
    if (a.isInf() || b.isInf()) {
        if (a.isZero() || b.isZero()) return defaultNan();
        return infinity(negative);
    }
    if (a.isZero() || b.isZero()) return SoftWide::fromBits(negative, 0, 0);
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    // (sx 2^(ex - 63)) (sy 2^(ey - 63)) = product x 2^(ex + ey + 1 - 127)
    const U128 product = static_cast<U128>(x.significand) * y.significand;
    // The product is exact, so no sticky bit is needed. For 1 x 1 it is 2^126 with exponent 1,
    // which normalising in pack turns back into exponent 0.
    return pack(negative, x.exponent + y.exponent + 1, product);
}

SoftWide operator/(SoftWide a, SoftWide b) {
    if (a.isNan() || b.isNan()) return propagate(a, b);
    const bool negative = a.negative() != b.negative();
    if (a.isInf()) return b.isInf() ? defaultNan() : infinity(negative);
    if (b.isInf()) return SoftWide::fromBits(negative, 0, 0);
    if (b.isZero()) return a.isZero() ? defaultNan() : infinity(negative);
    if (a.isZero()) return SoftWide::fromBits(negative, 0, 0);
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    const U128 dividend = soft::join(x.significand, 0);
    const U128 quotient = dividend / y.significand;
    const std::uint64_t remainder = static_cast<std::uint64_t>(dividend % y.significand);
    // quotient = sx / sy x 2^64, 64 or 65 bits.
    if (high(quotient) != 0) {
        // 65 quotient bits give the 64 kept and one rounding bit; the remainder only has to show
        // in bit 0.
        const U128 significand = (quotient << 63) | (remainder != 0 ? 1 : 0);
        return pack(negative, x.exponent - y.exponent, significand);
    }
    // A 64-bit quotient has no bits left to round with, so a second division step supplies 64
    // more. The remainder is below the divisor, so they fit.
    const U128 next = soft::join(remainder, 0);
    const std::uint64_t more = static_cast<std::uint64_t>(next / y.significand);
    const bool rest = next % y.significand != 0;
    const U128 significand = soft::join(low(quotient), more) | (rest ? 1 : 0);
    return pack(negative, x.exponent - y.exponent - 1, significand);
}

bool operator==(SoftWide a, SoftWide b) {
    if (a.isNan() || b.isNan()) return false;
    if (a.isZero() && b.isZero()) return true;
    // Comparing fields suffices because pack gives each non-zero finite value a single encoding.
    return a.negative() == b.negative() && a.biasedExponent() == b.biasedExponent() &&
           a.significand() == b.significand();
}

bool operator<(SoftWide a, SoftWide b) {
    if (a.isNan() || b.isNan()) return false;
    if (a.isZero() && b.isZero()) return false;
    // With the exponent above the significand, magnitudes compare as plain integers, infinities
    // included.
    const U128 ma = soft::join(a.biasedExponent(), a.significand());
    const U128 mb = soft::join(b.biasedExponent(), b.significand());
    if (a.negative() != b.negative()) return a.negative();
    return a.negative() ? mb < ma : ma < mb;
}

SoftWide sqrt(SoftWide x) {
    if (x.isNan()) return quieted(x);
    if (x.isZero()) return x;
    // Comes after the zero test so that -0 is returned unchanged, and before the infinity test so
    // that negative infinity is invalid.
    if (x.negative()) return defaultNan();
    if (x.isInf()) return x;
    const Unpacked u = unpack(x);
    // x = significand 2^(e - 63); with t = e - 63 made even by the shift of the significand.
    const int t = u.exponent - 63;
    const bool odd = (t & 1) != 0;
    // The shift matches the parity of t, so half is exact, and n lies in [2^126, 2^128), so its
    // root has 64 bits. For x = 4, t = -61, n = 2^126, half = -62 and the root 2^63 gives 2.
    const U128 n = static_cast<U128>(u.significand) << (odd ? 63 : 64);
    const int half = (t - (odd ? 63 : 64)) / 2;
    U128 root = isqrt(n);
    const U128 remainder = n - root * root;
    // Rounds to nearest: n exceeds (root + 1/2)^2 = root^2 + root + 1/4 exactly when the remainder
    // exceeds root. A tie is impossible for whole n.
    if (remainder > root) ++root;
    // root x 2^half; root is 64 bits (65 after a carry to 2^64).
    return pack(false, half + 127, root);
}

SoftWide floor(SoftWide x) {
    if (!x.isFinite() || x.isZero()) return x.isNan() ? quieted(x) : x;
    const Unpacked u = unpack(x);
    // From exponent 63 no significand bit lies below the units, so x is already whole.
    if (u.exponent >= 63) return x;
    if (u.exponent < 0) return u.negative ? SoftWide(-1) : SoftWide::fromBits(false, 0, 0);
    const int fractionBits = 63 - u.exponent;
    std::uint64_t whole = u.significand >> fractionBits;
    const bool fraction = (u.significand & ((std::uint64_t{1} << fractionBits) - 1)) != 0;
    // Truncation moves a negative value up, so the magnitude grows by one: -2.5 goes from 2 to 3.
    if (u.negative && fraction) ++whole;
    return SoftWide::fromInteger(u.negative, whole);
}

namespace {

// The magnitude of a finite value of exponent -1 to 62 rounded to a whole number, halves to even.
std::uint64_t roundedMagnitude(const Unpacked& u) {
    const int fractionBits = 63 - u.exponent;  // 1 to 64
    // Held in 128 bits because exponent -1 shifts by 64, which a 64-bit integer does not allow.
    const U128 value = u.significand;
    std::uint64_t whole = static_cast<std::uint64_t>(value >> fractionBits);
    const U128 rest = value & ((U128{1} << fractionBits) - 1);
    const U128 half = U128{1} << (fractionBits - 1);
    // On a tie only an odd whole moves up: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    return whole;
}

}  // namespace

SoftWide nearbyInt(SoftWide x) {
    if (!x.isFinite() || x.isZero()) return x.isNan() ? quieted(x) : x;
    const Unpacked u = unpack(x);
    if (u.exponent >= 63) return x;
    // Below one half in magnitude the result is zero with the sign of x; this also keeps the shift
    // in roundedMagnitude within 64.
    if (u.exponent < -1) return SoftWide::fromBits(u.negative, 0, 0);
    const std::uint64_t whole = roundedMagnitude(u);
    // fromInteger would lose the sign of a zero, and -0.5 must give -0.
    if (whole == 0) return SoftWide::fromBits(u.negative, 0, 0);
    return SoftWide::fromInteger(u.negative, whole);
}

std::int64_t nearestInteger(SoftWide x) {
    constexpr std::int64_t lowest = INT64_MIN;
    if (!x.isFinite()) return lowest;
    if (x.isZero()) return 0;
    const Unpacked u = unpack(x);
    if (u.exponent >= 63) return lowest;
    if (u.exponent < -1) return 0;
    const std::uint64_t whole = roundedMagnitude(u);
    // Rounding can carry out of range: 2^63 - 0.5 is a tie with an odd whole and becomes 2^63. For
    // the negative value the lowest integer is the exact answer.
    if (whole > static_cast<std::uint64_t>(INT64_MAX)) return lowest;
    const auto magnitude = static_cast<std::int64_t>(whole);
    return u.negative ? -magnitude : magnitude;
}

SoftWide fabs(SoftWide x) {
    return SoftWide::fromBits(false, x.biasedExponent(), x.significand());
}

SoftWide scaleByPowerOfTwo(SoftWide x, int n) {
    if (!x.isFinite() || x.isZero()) return x;
    const Unpacked u = unpack(x);
    // The significand is unchanged until pack rounds, which happens only when the new exponent
    // makes the result subnormal; too large an exponent gives infinity.
    return pack(u.negative, u.exponent + n, soft::join(u.significand, 0));
}

}  // namespace vk
