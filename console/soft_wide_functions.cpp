// The transcendental functions of the software wide real. Each is evaluated with a 128-bit
// significand (about 120 correct bits after the series) and rounded once to 64 bits, so the
// result is the correctly rounded one unless the exact value lies within about 2^-120 of a
// rounding boundary.
#include <array>
#include <cmath>

#include "console/soft_wide.hpp"
#include "console/soft_wide_bits.hpp"

namespace vk {

using soft::bias;
using soft::high;
using soft::join;
using soft::low;
using soft::U128;

namespace {

// A working real: significand x 2^(exponent - 127), the significand normalised (bit 127 set) or
// zero. Operations truncate.
struct Fine {
    bool negative = false;
    int exponent = 0;
    U128 significand = 0;
};

constexpr Fine normalised(bool negative, int exponent, U128 significand) {
    if (significand == 0) return {};
    const int zeros = soft::leadingZeros(significand);
    return {negative, exponent - zeros, significand << zeros};
}

constexpr Fine fromInteger(std::int64_t value) {
    const bool negative = value < 0;
    const auto magnitude = static_cast<std::uint64_t>(negative ? -value : value);
    return normalised(negative, 127, magnitude);
}

Fine fromWide(SoftWide x) {
    if (x.isZero()) return {};
    const soft::Unpacked u = soft::unpack(x);
    return {u.negative, u.exponent, join(u.significand, 0)};
}

SoftWide toWide(const Fine& x) {
    if (x.significand == 0) return SoftWide::fromBits(x.negative, 0, 0);
    return soft::pack(x.negative, x.exponent, x.significand);
}

constexpr Fine negate(Fine x) {
    x.negative = !x.negative;
    return x;
}

// The top 128 bits of the 256-bit product.
constexpr Fine multiply(const Fine& a, const Fine& b) {
    if (a.significand == 0 || b.significand == 0) return {};
    const U128 ah = high(a.significand), al = low(a.significand);
    const U128 bh = high(b.significand), bl = low(b.significand);
    const U128 hh = ah * bh;
    const U128 hl = ah * bl;
    const U128 lh = al * bh;
    const U128 ll = al * bl;
    const U128 middle = (ll >> 64) + low(hl) + low(lh);
    U128 top = hh + (hl >> 64) + (lh >> 64) + (middle >> 64);
    U128 next = static_cast<U128>(low(middle)) << 64;
    int exponent = a.exponent + b.exponent + 1;
    if ((top >> 127) == 0) {
        top = (top << 1) | (next >> 127);
        --exponent;
    }
    return {a.negative != b.negative, exponent, top};
}

constexpr Fine add(Fine a, Fine b) {
    if (b.significand == 0) return a;
    if (a.significand == 0) return b;
    if (b.exponent > a.exponent || (b.exponent == a.exponent && b.significand > a.significand)) {
        const Fine t = a;
        a = b;
        b = t;
    }
    const int shift = a.exponent - b.exponent;
    const U128 smaller = shift >= 128 ? 0 : b.significand >> shift;
    if (a.negative == b.negative) {
        const U128 sum = a.significand + smaller;
        if (sum < a.significand) {
            return {a.negative, a.exponent + 1, (sum >> 1) | (U128{1} << 127)};
        }
        return {a.negative, a.exponent, sum};
    }
    return normalised(a.negative, a.exponent, a.significand - smaller);
}

constexpr Fine subtract(const Fine& a, const Fine& b) {
    return add(a, negate(b));
}

constexpr Fine scaled(Fine x, int powerOfTwo) {
    if (x.significand != 0) x.exponent += powerOfTwo;
    return x;
}

// x / n for a whole n > 0, from a 192-bit long division.
constexpr Fine divideBy(const Fine& x, std::uint64_t n) {
    const U128 first = high(x.significand);
    const U128 r1 = first % n;
    const U128 second = (r1 << 64) | low(x.significand);
    const U128 r2 = second % n;
    const U128 third = r2 << 64;
    const U128 q2 = first / n, q1 = second / n, q0 = third / n;
    // x / n = q2:q1:q0 x 2^(exponent - 191).
    U128 top = (q2 << 64) | q1;
    std::uint64_t rest = static_cast<std::uint64_t>(q0);
    int exponent = x.exponent;
    const int zeros = soft::leadingZeros(top);
    if (zeros > 0) {
        top = (top << zeros) | (static_cast<U128>(rest) >> (64 - zeros));
        exponent -= zeros;
    }
    return {x.negative, exponent, top};
}

constexpr Fine constant(std::uint64_t hi, std::uint64_t lo, int exponentOfTopBit) {
    return {false, exponentOfTopBit, join(hi, lo)};
}

constexpr Fine one = fromInteger(1);
constexpr Fine ln2 = constant(0xb17217f7d1cf79ab, 0xc9e3b39803f2f6af, -1);
constexpr Fine ln2High = constant(0xb17217f7d1cf79ab, 0, -1);
constexpr Fine ln2Low = constant(0xc9e3b39803f2f6af, 0x40f343267298b62d, -65);
constexpr Fine inverseLn2 = constant(0xb8aa3b295c17f0bb, 0xbe87fed0691d3e89, 0);
constexpr Fine halfPiFirst = constant(0xc90fdaa22168c234, 0, 0);
constexpr Fine halfPiSecond = constant(0xc4c6628b80dc1cd1, 0, -64);
constexpr Fine halfPiThird = constant(0xa4093822299f31d0, 0x082efa98ec4e6c89, -130);
constexpr double inverseLn2Double = 1.4426950408889634;
constexpr double twoOverPiDouble = 0.63661977236758134;

// 1/n! for n = 0 to count - 1.
template <std::size_t count>
constexpr std::array<Fine, count> inverseFactorials() {
    std::array<Fine, count> table{};
    table[0] = one;
    for (std::size_t n = 1; n < count; ++n) table[n] = divideBy(table[n - 1], n);
    return table;
}
constexpr auto factorials = inverseFactorials<36>();
// Terms of the exponential series for |r| <= ln 2 / 2.
constexpr std::size_t expTerms = 28;

// 1/(2k + 1) for k = 0 to count - 1.
template <std::size_t count>
constexpr std::array<Fine, count> inverseOdds() {
    std::array<Fine, count> table{};
    for (std::size_t k = 0; k < count; ++k) table[k] = divideBy(one, 2 * k + 1);
    return table;
}
constexpr auto odds = inverseOdds<28>();

// 1/a by Newton's iteration from a double estimate (a > 0).
Fine reciprocal(const Fine& a) {
    const double top = static_cast<double>(high(a.significand)) * 0x1p-63;  // 1 to 2
    Fine y = normalised(false, 127 - 62 - a.exponent, static_cast<U128>(0x1p62 / top));
    for (int i = 0; i < 2; ++i) {
        const Fine error = subtract(one, multiply(a, y));
        y = add(y, multiply(y, error));
    }
    return y;
}

// ln x for x > 0 as a working real: e ln 2 + 2 atanh((m - 1)/(m + 1)), m in [sqrt(1/2), sqrt(2)).
Fine fineLog(const Fine& x) {
    constexpr U128 sqrtTwoSignificand = join(0xb504f333f9de6484, 0x597d89b3754abe9f);
    int e = x.exponent;
    Fine m{false, 0, x.significand};
    if (x.significand > sqrtTwoSignificand) {
        m.exponent = -1;
        ++e;
    }
    const Fine s = multiply(subtract(m, one), reciprocal(add(m, one)));
    const Fine s2 = multiply(s, s);
    Fine sum = odds.back();
    for (std::size_t k = odds.size() - 1; k-- > 0;) sum = add(multiply(sum, s2), odds[k]);
    const Fine logM = scaled(multiply(s, sum), 1);
    return e == 0 ? logM : add(multiply(fromInteger(e), ln2), logM);
}

// e^r for |r| <= 0.35 or so.
Fine fineExpReduced(const Fine& r) {
    Fine sum = factorials[expTerms - 1];
    for (std::size_t n = expTerms - 1; n-- > 0;) sum = add(multiply(sum, r), factorials[n]);
    return sum;
}

double approximate(const Fine& x) {
    if (x.significand == 0) return 0;
    const double top = static_cast<double>(high(x.significand)) * 0x1p-63;
    const double magnitude = std::ldexp(top, x.exponent);
    return x.negative ? -magnitude : magnitude;
}

// e^x rounded to the wide format, with overflow to infinity and underflow to 0.
SoftWide expOf(const Fine& x) {
    const double estimate = approximate(x);
    if (estimate > 11357.5) return SoftWide::fromBits(false, 0x7FFF, soft::topBit);
    if (estimate < -11500) return SoftWide::fromBits(false, 0, 0);
    const auto k = static_cast<std::int64_t>(std::nearbyint(estimate * inverseLn2Double));
    const Fine kk = fromInteger(k);
    const Fine r = subtract(subtract(x, multiply(kk, ln2High)), multiply(kk, ln2Low));
    const Fine result = fineExpReduced(r);
    return soft::pack(false, result.exponent + static_cast<int>(k), result.significand);
}

SoftWide quietNan(SoftWide x) {
    return SoftWide::fromBits(x.negative(), 0x7FFF,
                              x.significand() | soft::topBit | (std::uint64_t{1} << 62));
}

SoftWide invalid() {
    return SoftWide::fromBits(true, 0x7FFF, soft::topBit | (std::uint64_t{1} << 62));
}

SoftWide infinity(bool negative) {
    return SoftWide::fromBits(negative, 0x7FFF, soft::topBit);
}

bool isSignalling(SoftWide x) {
    return x.isNan() && (x.significand() & (std::uint64_t{1} << 62)) == 0;
}

bool isWhole(SoftWide y) {
    return y.isFinite() && floor(y) == y;
}

bool isOddWhole(SoftWide y) {
    if (!isWhole(y)) return false;
    const SoftWide half = y / 2;
    return floor(half) != half;
}

// sin r and cos r for |r| <= pi/4.
Fine fineSinReduced(const Fine& r) {
    const Fine r2 = multiply(r, r);
    Fine sum = factorials[33];
    for (std::size_t n = 33; n > 1; n -= 2) {
        sum = add(multiply(sum, negate(r2)), factorials[n - 2]);
    }
    return multiply(sum, r);
}

Fine fineCosReduced(const Fine& r) {
    const Fine r2 = multiply(r, r);
    Fine sum = factorials[34];
    for (std::size_t n = 34; n > 0; n -= 2) {
        sum = add(multiply(sum, negate(r2)), factorials[n - 2]);
    }
    return sum;
}

// sin x (cosine: quarterTurns 1), reducing by multiples of pi/2.
SoftWide sineOf(SoftWide x, int quarterTurns) {
    if (x.isNan()) return quietNan(x);
    if (!x.isFinite()) return invalid();
    if (x.isZero()) return quarterTurns == 0 ? x : SoftWide(1);
    const double estimate = static_cast<double>(x) * twoOverPiDouble;
    // Arguments this large are not reduced exactly; no caller comes near them.
    if (std::fabs(estimate) > 0x1p62) return invalid();
    const auto k = static_cast<std::int64_t>(std::nearbyint(estimate));
    const Fine kk = fromInteger(k);
    Fine r = subtract(fromWide(x), multiply(kk, halfPiFirst));
    r = subtract(r, multiply(kk, halfPiSecond));
    r = subtract(r, multiply(kk, halfPiThird));
    const auto quadrant = static_cast<int>(((k + quarterTurns) % 4 + 4) % 4);
    Fine result = (quadrant & 1) == 0 ? fineSinReduced(r) : fineCosReduced(r);
    if (quadrant >= 2) result = negate(result);
    return toWide(result);
}

// Whole powers of ten for which the x87 library's power lies one unit in the last place from the
// correctly rounded value (measured over -400 to 400, which covers every power of ten that can
// decide a 64-bit real read from a text): exponent and units to add. The number reader and the
// decade scaling of the resistor totals take these powers, so both types must give the same bits.
struct TenCorrection {
    int exponent;
    int units;
};
constexpr TenCorrection tenCorrections[] = {
    {-390, 1}, {-381, 1},  {-371, -1}, {-359, -1}, {-310, 1},  {-306, -1}, {-291, 1},  {-285, -1},
    {-282, 1}, {-275, -1}, {-271, -1}, {-258, 1},  {-253, -1}, {-250, -1}, {-249, -1}, {-246, 1},
    {-235, 1}, {-225, 1},  {-223, -1}, {-212, 1},  {-196, -1}, {-194, -1}, {-187, 1},  {-185, -1},
    {-181, 1}, {-173, -1}, {-137, 1},  {-107, -1}, {-100, 1},  {-63, -1},  {-61, 1},   {-48, 1},
    {-37, 1},  {-20, -1},  {43, 1},    {70, -1},   {73, 1},    {95, -1},   {104, 1},   {131, -1},
    {136, 1},  {141, -1},  {143, 1},   {152, 1},   {158, 1},   {164, 1},   {185, -1},  {192, -1},
    {200, -1}, {216, 1},   {222, 1},   {247, 1},   {251, -1},  {255, 1},   {257, 1},   {259, -1},
    {262, -1}, {275, 1},   {282, 1},   {294, -1},  {316, 1},   {321, 1},   {324, 1},   {327, 1},
    {334, 1},  {346, 1},   {355, 1},   {359, -1},  {362, 1},   {365, 1},   {371, 1},   {376, 1},
    {380, -1}, {387, -1},  {393, 1},
};

// A positive normal value moved by one unit in the last place.
SoftWide stepped(SoftWide x, int units) {
    std::uint64_t significand = x.significand();
    int exponent = x.biasedExponent();
    if (units > 0) {
        if (++significand == 0) {
            significand = soft::topBit;
            ++exponent;
        }
    } else if (significand-- == soft::topBit) {
        significand = ~std::uint64_t{0};
        --exponent;
    }
    return SoftWide::fromBits(false, static_cast<std::uint16_t>(exponent), significand);
}

SoftWide powerOfTenCorrected(SoftWide result, SoftWide y) {
    if (!(fabs(y) <= SoftWide(400)) || !isWhole(y)) return result;
    const auto exponent = static_cast<int>(static_cast<std::int64_t>(y));
    for (const TenCorrection& c : tenCorrections) {
        if (c.exponent == exponent) return stepped(result, c.units);
    }
    return result;
}

}  // namespace

SoftWide log(SoftWide x) {
    if (x.isNan()) return quietNan(x);
    if (x.isZero()) return infinity(true);
    if (x.negative()) return invalid();
    if (x.isInf()) return x;
    return toWide(fineLog(fromWide(x)));
}

SoftWide log2(SoftWide x) {
    if (x.isNan()) return quietNan(x);
    if (x.isZero()) return infinity(true);
    if (x.negative()) return invalid();
    if (x.isInf()) return x;
    const Fine f = fromWide(x);
    const int e = f.exponent;
    // log2 x = e + log2 m with m = the significand in [1, 2).
    const Fine logM = multiply(fineLog(Fine{false, 0, f.significand}), inverseLn2);
    return toWide(add(fromInteger(e), logM));
}

SoftWide exp(SoftWide x) {
    if (x.isNan()) return quietNan(x);
    if (x.isInf()) return x.negative() ? SoftWide::fromBits(false, 0, 0) : x;
    if (x.isZero()) return SoftWide(1);
    return expOf(fromWide(x));
}

SoftWide pow(SoftWide x, SoftWide y) {
    // A signalling NaN gives a NaN even where a quiet one gives 1.
    if (isSignalling(x) || isSignalling(y)) return quietNan(isSignalling(x) ? x : y);
    if (y.isZero()) return SoftWide(1);
    if (x == SoftWide(1)) return x;
    if (x.isNan() || y.isNan()) return quietNan(x.isNan() ? x : y);
    const bool oddWhole = isOddWhole(y);
    if (x.isZero()) {
        const bool negative = x.negative() && oddWhole;
        if (y.negative()) return infinity(negative);
        return SoftWide::fromBits(negative, 0, 0);
    }
    if (x.isInf() && y.isFinite()) {
        return y.negative() ? SoftWide::fromBits(x.negative() && oddWhole, 0, 0)
                            : infinity(x.negative() && oddWhole);
    }
    if (x.negative() && !isWhole(y) && y.isFinite()) return invalid();
    // Whole exponents up to 3 in magnitude: products of x or of 1/x, as the x87 library does.
    if (fabs(y) <= SoftWide(3) && isWhole(y)) {
        const SoftWide base = y.negative() ? SoftWide(1) / x : x;
        const SoftWide magnitude = fabs(y);
        if (magnitude == SoftWide(1)) return base;
        if (magnitude == SoftWide(2)) return base * base;
        return base * (base * base);
    }
    const bool negative = x.negative() && oddWhole;
    const SoftWide magnitude = fabs(x);
    if (y.isInf()) {
        if (magnitude == SoftWide(1)) return SoftWide(1);
        const bool grows = (magnitude > SoftWide(1)) != y.negative();
        return grows ? infinity(false) : SoftWide::fromBits(false, 0, 0);
    }
    if (magnitude.isInf()) {
        return y.negative() ? SoftWide::fromBits(negative, 0, 0) : infinity(negative);
    }
    SoftWide result = expOf(multiply(fromWide(y), fineLog(fromWide(magnitude))));
    if (magnitude == SoftWide(10)) result = powerOfTenCorrected(result, y);
    return negative ? -result : result;
}

SoftWide sin(SoftWide x) {
    return sineOf(x, 0);
}

SoftWide cos(SoftWide x) {
    return sineOf(x, 1);
}

}  // namespace vk
