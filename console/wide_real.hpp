#pragma once
// The wide real of the number model: the x87 extended format. On x86-64 it is the hardware long
// double (the reference); elsewhere, or with VOLTKIT_SOFT_WIDE, the software type that gives the
// same bits. The functions below are the only way the code reaches the wide format's operations.
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(VOLTKIT_SOFT_WIDE) || !defined(__x86_64__)
#define VOLTKIT_WIDE_IS_SOFT 1
#include "console/soft_wide.hpp"
#else
#define VOLTKIT_WIDE_IS_SOFT 0
#endif

namespace vk {

#if VOLTKIT_WIDE_IS_SOFT
using Wide = SoftWide;
static_assert(Wide::digits == 64 && Wide::maxExponent == 16384 && Wide::minExponent == -16381,
              "the wide real needs the x87 extended format");
#else
using Wide = long double;
static_assert(std::numeric_limits<Wide>::digits == 64 &&
                  std::numeric_limits<Wide>::max_exponent == 16384 &&
                  std::numeric_limits<Wide>::min_exponent == -16381 &&
                  std::numeric_limits<Wide>::has_denorm == std::denorm_present,
              "the wide real needs the x87 extended format");
#endif

namespace wide {

#if VOLTKIT_WIDE_IS_SOFT
inline Wide sqrt(Wide x) {
    return vk::sqrt(x);
}
inline Wide floor(Wide x) {
    return vk::floor(x);
}
inline Wide nearbyInt(Wide x) {
    return vk::nearbyInt(x);
}
inline Wide fabs(Wide x) {
    return vk::fabs(x);
}
inline Wide log(Wide x) {
    return vk::log(x);
}
inline Wide log2(Wide x) {
    return vk::log2(x);
}
inline Wide exp(Wide x) {
    return vk::exp(x);
}
inline Wide pow(Wide x, Wide y) {
    return vk::pow(x, y);
}
inline Wide sin(Wide x) {
    return vk::sin(x);
}
inline Wide cos(Wide x) {
    return vk::cos(x);
}
inline bool isNan(Wide x) {
    return x.isNan();
}
inline bool isInf(Wide x) {
    return x.isInf();
}
inline bool isFinite(Wide x) {
    return x.isFinite();
}
// x times 2^n, exactly for results in the normal range.
inline Wide timesPowerOfTwo(Wide x, int n) {
    return scaleByPowerOfTwo(x, n);
}
// The nearest whole number, halves to even, as a 64-bit integer (x well inside its range).
inline std::int64_t roundToInt64(Wide x) {
    return vk::nearestInteger(x);
}
// Whether |x| < 2^32; false for NaN.
inline bool belowTwoTo32(Wide x) {
    return x.biasedExponent() < SoftWide::exponentBias + 32;
}
#else
inline Wide sqrt(Wide x) {
    return std::sqrt(x);
}
inline Wide floor(Wide x) {
    return std::floor(x);
}
// rint gives nearbyint's value in the same rounding mode; it may raise the inexact flag, which
// nothing reads, and it skips nearbyint's costly save and restore of the x87 environment.
inline Wide nearbyInt(Wide x) {
    return std::rint(x);
}
inline Wide fabs(Wide x) {
    return std::fabs(x);
}
inline Wide log(Wide x) {
    return std::log(x);
}
inline Wide log2(Wide x) {
    return std::log2(x);
}
inline Wide exp(Wide x) {
    return std::exp(x);
}
inline Wide pow(Wide x, Wide y) {
    return std::pow(x, y);
}
inline Wide sin(Wide x) {
    return std::sin(x);
}
inline Wide cos(Wide x) {
    return std::cos(x);
}
inline bool isNan(Wide x) {
    return std::isnan(x);
}
inline bool isInf(Wide x) {
    return std::isinf(x);
}
inline bool isFinite(Wide x) {
    return std::isfinite(x);
}
inline Wide timesPowerOfTwo(Wide x, int n) {
    return std::ldexp(x, n);
}
inline std::int64_t roundToInt64(Wide x) {
    return std::llrint(x);
}
inline bool belowTwoTo32(Wide x) {
    return std::fabs(x) < 0x1p32L;
}
#endif

}  // namespace wide

}  // namespace vk
