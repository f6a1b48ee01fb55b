#include "console/number_model.hpp"

#include <array>
#include <cstring>
#include <limits>

namespace vk {

namespace {

constexpr std::array<std::string_view, 7> faultTexts = {
    "Illegal function call",  "Overflow",    "Division by zero", "Type mismatch",
    "Subscript out of range", "Out of DATA", "Syntax error",
};

[[noreturn]] void raise(FaultKind kind) {
    throw Fault(kind);
}

// Magnitudes from which a store rounds beyond the largest finite value of the kind: the midpoint
// between the largest value and the next power of two (halves go to the even power of two).
Wide singleLimit() {
    return wide::timesPowerOfTwo(Wide{(std::int64_t{1} << 25) - 1}, 103);
}
Wide doubleLimit() {
    return wide::timesPowerOfTwo(Wide{(std::int64_t{1} << 54) - 1}, 970);
}

// The bound on the base-two logarithm of a power or exponential result.
constexpr double logBound = 32767.5;
// Whole exponents of power are below this in magnitude (2^64).
constexpr double wholeExponentLimit = 18446744073709551616.0;

template <typename Int>
Int toInteger(Wide value) {
    static_assert(sizeof(Int) <= 4);
    // From 2^32 in magnitude (and for NaN) every value rounds outside Int; below it the 64-bit
    // rounding is exact, so the range check can be made on the whole number.
    if (!wide::belowTwoTo32(value)) raise(FaultKind::overflow);
    const std::int64_t rounded = wide::roundToInt64(value);
    if (rounded < std::numeric_limits<Int>::min() || rounded > std::numeric_limits<Int>::max()) {
        raise(FaultKind::overflow);
    }
    return static_cast<Int>(rounded);
}

// A result whose base-two logarithm is `log2Result`: Overflow beyond the wide range, 0 far below.
Wide boundedResult(Wide log2Result, Wide result) {
    if (log2Result > logBound) raise(FaultKind::overflow);
    if (log2Result < -logBound) return 0;
    if (wide::isInf(result)) raise(FaultKind::overflow);
    return result;
}

Wide positivePower(Wide x, Wide y) {
    // x^2 is x * x in the x87 library as well; its bounds follow from the product's range.
    if (y == 2) return boundedResult(0, x * x);
#if VOLTKIT_WIDE_IS_SOFT
    // The software power is correctly rounded, so for 0.5 it is the square root bit for bit.
    if (y == 0.5) return wide::sqrt(x);
#else
    // The x87 library's x^0.5 is not always the square root; only the bound check can go.
    if (y == 0.5) return wide::pow(x, y);
#endif
    return boundedResult(y * wide::log2(x), wide::pow(x, y));
}

std::int16_t checked16(int value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        raise(FaultKind::overflow);
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace

std::string_view faultText(FaultKind kind) {
    return faultTexts.at(static_cast<std::size_t>(kind));
}

const char* Fault::what() const noexcept {
    return faultText(kind_).data();
}

float toSingle(Wide value) {
    static const Wide limit = singleLimit();
    if (wide::isNan(value) || wide::fabs(value) >= limit) raise(FaultKind::overflow);
    return static_cast<float>(value);
}

double toDouble(Wide value) {
    static const Wide limit = doubleLimit();
    if (wide::isNan(value) || wide::fabs(value) >= limit) raise(FaultKind::overflow);
    return static_cast<double>(value);
}

std::int16_t toInt16(Wide value) {
    return toInteger<std::int16_t>(value);
}

std::int32_t toInt32(Wide value) {
    return toInteger<std::int32_t>(value);
}

Wide divide(Wide dividend, Wide divisor) {
    if (divisor == 0) raise(dividend == 0 ? FaultKind::overflow : FaultKind::divisionByZero);
    const Wide result = dividend / divisor;
    if (wide::isInf(result)) raise(FaultKind::overflow);
    return result;
}

Wide power(Wide x, Wide y) {
    if (y == 0) return 1;
    if (x > 0) return positivePower(x, y);
    if (x == 0) {
        if (y > 0) return 0;
        raise(FaultKind::illegalFunctionCall);
    }
    const bool whole =
        wide::isFinite(y) && wide::floor(y) == y && wide::fabs(y) < wholeExponentLimit;
    if (!whole) raise(FaultKind::illegalFunctionCall);
    const Wide magnitude = positivePower(-x, y);
    // y / 2 is exact for a whole y of this size.
    const Wide half = y / 2;
    const bool odd = wide::floor(half) != half;
    return odd ? -magnitude : magnitude;
}

Wide squareRoot(Wide x) {
    if (x < 0) raise(FaultKind::illegalFunctionCall);
    return wide::sqrt(x);
}

#if !VOLTKIT_WIDE_IS_SOFT
namespace {

// Whether a rounding of `root` to 32 bits gives the same real as that of any value within 2^10
// units in its last place: it is a normal 32-bit magnitude and its 40 bits below the 32-bit
// significand are that far from the half-way point, the only place where the two can part.
bool roundsLikeItsNeighbours(Wide root) {
    if (!(root >= 0x1p-126L && root < 0x1p127L)) return false;
    std::uint64_t significand = 0;
    std::memcpy(&significand, &root, sizeof significand);  // the x87 format's low 64 bits
    constexpr std::uint64_t halfWay = std::uint64_t{1} << 39;
    constexpr std::uint64_t margin = std::uint64_t{1} << 10;
    const std::uint64_t below = significand & ((std::uint64_t{1} << 40) - 1);
    return below + margin < halfWay || below > halfWay + margin;
}

}  // namespace
#endif

float singleRoot(Wide x) {
#if !VOLTKIT_WIDE_IS_SOFT
    // The library's x^0.5 is within a unit in the last place of the exact root (its documented
    // bound; the margin allows a thousand), and the correctly rounded root within half of one:
    // far from a half-way point both round to the same 32-bit real, and neither overflows it.
    if (x > 0) {
        const Wide root = wide::sqrt(x);
        if (roundsLikeItsNeighbours(root)) return toSingle(root);
    }
#endif
    return toSingle(power(x, 0.5));
}

Wide naturalLog(Wide x) {
    if (!(x > 0)) raise(FaultKind::illegalFunctionCall);
    return wide::log(x);
}

Wide exponential(Wide x) {
    // log2(e) in the wide format: 0xB.8AA3B295C17F0BCp-3.
    static const Wide log2e = wide::timesPowerOfTwo(Wide{0xB8AA3B295C17F0BCu}, -63);
    return boundedResult(x * log2e, wide::exp(x));
}

Wide floorReal(Wide x) {
    return wide::floor(x);
}

std::int16_t add16(std::int16_t a, std::int16_t b) {
    return checked16(int{a} + int{b});
}

std::int16_t subtract16(std::int16_t a, std::int16_t b) {
    return checked16(int{a} - int{b});
}

std::int16_t multiply16(std::int16_t a, std::int16_t b) {
    return checked16(int{a} * int{b});
}

void checkSubscript(long index, long last) {
    if (index < 0 || index > last) raise(FaultKind::subscriptOutOfRange);
}

}  // namespace vk
