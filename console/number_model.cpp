#include "console/number_model.hpp"

#include <array>
#include <cmath>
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

// A power of two as a wide real, exactly.
constexpr Wide powerOfTwo(int exponent) {
    Wide result = 1;
    for (; exponent > 0; --exponent) result *= 2;
    for (; exponent < 0; ++exponent) result /= 2;
    return result;
}

// Magnitudes from which a store rounds beyond the largest finite value of the kind: the midpoint
// between the largest value and the next power of two (halves go to the even power of two).
constexpr Wide singleLimit = powerOfTwo(128) - powerOfTwo(103);
constexpr Wide doubleLimit = powerOfTwo(1024) - powerOfTwo(970);

// The bound on the base-two logarithm of a power or exponential result.
constexpr Wide logBound = 32767.5L;

Wide roundHalfEven(Wide value) {
    // The default floating-point environment rounds to nearest, halves to even.
    return std::nearbyint(value);
}

template <typename Int>
Int toInteger(Wide value) {
    if (std::isnan(value)) raise(FaultKind::overflow);
    const Wide rounded = roundHalfEven(value);
    if (rounded < static_cast<Wide>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<Wide>(std::numeric_limits<Int>::max())) {
        raise(FaultKind::overflow);
    }
    return static_cast<Int>(rounded);
}

// A result whose base-two logarithm is `log2Result`: Overflow beyond the wide range, 0 far below.
Wide boundedResult(Wide log2Result, Wide result) {
    if (log2Result > logBound) raise(FaultKind::overflow);
    if (log2Result < -logBound) return 0;
    if (std::isinf(result)) raise(FaultKind::overflow);
    return result;
}

Wide positivePower(Wide x, Wide y) {
    return boundedResult(y * std::log2(x), std::pow(x, y));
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
    if (std::isnan(value) || std::fabs(value) >= singleLimit) raise(FaultKind::overflow);
    return static_cast<float>(value);
}

double toDouble(Wide value) {
    if (std::isnan(value) || std::fabs(value) >= doubleLimit) raise(FaultKind::overflow);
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
    if (std::isinf(result)) raise(FaultKind::overflow);
    return result;
}

Wide power(Wide x, Wide y) {
    if (y == 0) return 1;
    if (x > 0) return positivePower(x, y);
    if (x == 0) {
        if (y > 0) return 0;
        raise(FaultKind::illegalFunctionCall);
    }
    const bool whole = std::isfinite(y) && std::floor(y) == y && std::fabs(y) < powerOfTwo(64);
    if (!whole) raise(FaultKind::illegalFunctionCall);
    const Wide magnitude = positivePower(-x, y);
    const bool odd = std::fmod(y, Wide{2}) != 0;
    return odd ? -magnitude : magnitude;
}

Wide squareRoot(Wide x) {
    if (x < 0) raise(FaultKind::illegalFunctionCall);
    return std::sqrt(x);
}

Wide naturalLog(Wide x) {
    if (!(x > 0)) raise(FaultKind::illegalFunctionCall);
    return std::log(x);
}

Wide exponential(Wide x) {
    constexpr Wide log2e = 1.442695040888963407359924681001892137L;
    return boundedResult(x * log2e, std::exp(x));
}

Wide floorReal(Wide x) {
    return std::floor(x);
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
