// Runs the software wide real and the x87 long double side by side on operands drawn to hit the
// hard cases, and reports every difference. Usage: wide_differential [count per operation] [seed]
// Exit status 1 when an exact operation differs, or when a transcendental differs by more than
// one unit in the last place or in its 32-bit stored result.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "console/soft_wide.hpp"
#include "tests/support/wide_bits.hpp"

namespace {

using vk::SoftWide;
using Hard = long double;

using Bits = vk::test::WideBits;
using vk::test::bitsOf;
using vk::test::hardOf;
using vk::test::softOf;

// Operands that stress rounding, ranges and special values.
class Operands {
  public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    // Ten of the sixteen kinds, and the halfway kind 10, shape the operand specially; kinds 11 to
    // 15 keep the defaults set up here. Some kinds return a finished value at once, the others
    // only adjust the significand and exponent that are packed at the end.
    Bits next() {
        const std::uint64_t kind = random_() % 16;
        const bool negative = (random_() & 1) != 0;
        // The 80-bit format stores its leading 1 explicitly in bit 63, so a normal number must
        // have it set.
        std::uint64_t significand = random_() | (std::uint64_t{1} << 63);
        // The exponent is biased by 16383, so the default magnitudes run from 2^-40 to just under
        // 2^40.
        int exponent = 16383 + static_cast<int>(random_() % 80) - 40;
        switch (kind) {
            case 0:  // anywhere in the range
                // Gives 1 to 32766. The field 0 belongs to zeros and subnormals and 32767 to
                // infinities and NaNs, so both are left out.
                exponent = 1 + static_cast<int>(random_() % 32766);
                break;
            case 1:  // subnormal or near the bottom of the range
                exponent = static_cast<int>(random_() % 4);
                // Shifts by 0 to 63 spread the subnormals over every length, down to a single
                // lowest bit.
                if (exponent == 0) significand >>= random_() % 64;
                break;
            case 2:  // few significant bits, exponents up to 64 apart: exact sums and ties
                // Clears the lowest 40 to 63 bits, which leaves between 24 and 1 bits at the top.
                significand &= ~std::uint64_t{0} << (40 + random_() % 24);
                exponent = 16383 + static_cast<int>(random_() % 140) - 70;
                break;
            case 10: {  // halfway between two floats or two doubles, or one unit either side
                const int precision = (random_() & 1) ? 24 : 53;
                // Cuts the significand to the target precision, then sets the next bit below it.
                // For a float that keeps bits 63 to 40 and sets bit 39, exactly half of the
                // float's last place.
                significand &= ~std::uint64_t{0} << (64 - precision);
                significand |= std::uint64_t{1} << (63 - precision);
                // Adds -1, 0 or 1. The -1 becomes all ones as an unsigned number, and the wrapping
                // addition then subtracts one.
                significand += static_cast<std::uint64_t>(static_cast<int>(random_() % 3) - 1);
                significand |= std::uint64_t{1} << 63;
                break;
            }
            case 3:  // a run of ones or zeros at the bottom: carries and ties at the 64th bit
                significand = (random_() & 1) ? significand | 0xFFFFFFFFu
                                              : significand & ~std::uint64_t{0xFFFFFFFF};
                break;
            case 4: {  // near the edges of the float and double ranges
                static constexpr int edges[] = {127,   128,   -126,  -149,  -150,   1023,  1024,
                                                -1022, -1074, -1075, 16383, -16382, -16445};
                exponent = 16383 + edges[random_() % std::size(edges)];
                // Only -16445 gets here: its biased exponent is -62, the shift is 63, and the
                // significand becomes 1, the smallest subnormal.
                if (exponent <= 0) {
                    significand >>= 1 - exponent;
                    exponent = 0;
                }
                // Fills the top 24 bits, a float's whole precision. At exponent 127 a set bit 39
                // then rounds past the largest float to infinity.
                if (random_() & 1) significand |= 0xFFFFFF0000000000u;
                break;
            }
            case 5: {  // integers and halves near 2^15, 2^31, 2^63
                static constexpr int powers[] = {15, 31, 63, 16, 32, 0, 1};
                const int p = powers[random_() % std::size(powers)];
                const Hard base = std::ldexp(Hard{1}, p);
                // Offsets run from -2 to 2 in steps of one half, which puts operands on both sides
                // of each power and on the ties between integers.
                const Hard offset = static_cast<Hard>(static_cast<int>(random_() % 9) - 4) / 2;
                return bitsOf(negative ? -(base + offset) : base + offset);
            }
            case 6: {  // special values
                static constexpr Bits specials[] = {
                    {0, 0},
                    {0, 0x8000},
                    {0x8000000000000000u, 0x7FFF},
                    {0x8000000000000000u, 0xFFFF},
                    {0xC000000000000000u, 0xFFFF},
                    {0xC000000000001234u, 0x7FFF},
                    {0xA000000000000000u, 0x7FFF},
                    {0x8000000000000000u, 0x3FFF},
                };
                return specials[random_() % std::size(specials)];
            }
            case 7:  // a float
                // Any 32-bit pattern is taken as a float, so subnormals, infinities and NaNs turn
                // up as well.
                return bitsOf(
                    static_cast<Hard>(std::bit_cast<float>(static_cast<std::uint32_t>(random_()))));
            case 8:  // a double
                return bitsOf(static_cast<Hard>(std::bit_cast<double>(random_())));
            case 9:  // a float in the program's range
                // The top 53 random bits scaled by 2^-53 give a value from 0 up to but not
                // including 1, which is then scaled by 2^-30 to 2^29.
                return bitsOf(static_cast<Hard>(
                    static_cast<float>(std::ldexp(static_cast<double>(random_() >> 11) * 0x1p-53,
                                                  static_cast<int>(random_() % 60) - 30) *
                                       (negative ? -1 : 1))));
            default:
                break;
        }
        const std::uint16_t field = static_cast<std::uint16_t>(exponent);
        // A zero exponent field goes with a clear leading bit in a proper subnormal. Kind 1 with a
        // shift of 0, and the filled top bits of kind 4, would otherwise leave it set.
        if (field == 0) significand &= ~(std::uint64_t{1} << 63);
        return {significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field)};
    }

    // Shares the generator with domainOperand(), so that every draw of a run comes from one stream
    // and the seed alone repeats it.
    std::mt19937_64& random() { return random_; }

  private:
    std::mt19937_64 random_;
};

// Units in the last place between two wide values of the same sign.
double ulpDistance(Bits a, Bits b) {
    if (a == b) return 0;
    // Values of opposite sign get an infinite distance, which the caller counts as a larger
    // difference. This holds for +0 against -0 too.
    if ((a.signExponent & 0x8000) != (b.signExponent & 0x8000)) return INFINITY;
    const auto key = [](Bits x) {
        const int e = x.signExponent & 0x7FFF;
        const std::uint64_t s = x.significand;
        // A monotonic count of representable values.
        return (static_cast<__int128>(e == 0 ? 0 : e - 1) << 63) +
               static_cast<__int128>(e == 0 ? s : s - (std::uint64_t{1} << 63));
    };
    // The keys need up to 78 bits, so the subtraction is done in signed 128-bit arithmetic; only
    // the distance is turned into a double.
    const __int128 d = key(a) - key(b);
    return static_cast<double>(d < 0 ? -d : d);
}

// Counts for one operation. For an exact one, differences holds each mismatch; for a
// transcendental it holds only those beyond one unit, while oneUlp takes the rest.
struct Tally {
    std::string name;
    long cases = 0;
    long differences = 0;
    long oneUlp = 0;
    // Counted apart from the unit distance: even a one-unit difference can fall on opposite sides
    // of a float rounding boundary and change the stored value.
    long storedDifferences = 0;
    bool exact = true;
};

void report(const Tally& t) {
    if (t.exact) {
        std::printf("%-14s %10ld cases  %ld differences\n", t.name.c_str(), t.cases, t.differences);
    } else {
        std::printf("%-14s %10ld cases  %ld one-ulp  %ld larger  %ld stored-float differences\n",
                    t.name.c_str(), t.cases, t.oneUlp, t.differences, t.storedDifferences);
    }
}

// Prints each value as sign and exponent, a colon, then the significand, which is enough to
// rebuild the operands exactly. An operation with one operand still shows the second, though it
// had no effect.
void showCase(const char* name, Bits a, Bits b, Bits hard, Bits soft) {
    std::printf("  %s %04x:%016llx %04x:%016llx -> hard %04x:%016llx soft %04x:%016llx\n", name,
                a.signExponent, static_cast<unsigned long long>(a.significand), b.signExponent,
                static_cast<unsigned long long>(b.significand), hard.signExponent,
                static_cast<unsigned long long>(hard.significand), soft.signExponent,
                static_cast<unsigned long long>(soft.significand));
}

using Binary = std::function<Bits(Bits, Bits, bool soft)>;

// Turns one generic callable into a function that runs it on either type. The callable is
// instantiated for both SoftWide and long double, so a single expression defines both sides of the
// comparison.
template <typename Op>
Binary binary(Op op) {
    return [op](Bits a, Bits b, bool soft) {
        return soft ? bitsOf(op(softOf(a), softOf(b))) : bitsOf(op(hardOf(a), hardOf(b)));
    };
}

// Takes and ignores a second operand, so that one-operand functions share the Binary signature and
// the same loops in main().
template <typename Op>
Binary unary(Op op) {
    return [op](Bits a, Bits, bool soft) {
        return soft ? bitsOf(op(softOf(a))) : bitsOf(op(hardOf(a)));
    };
}

// Carries the raw float pattern in the significand field. Comparing the patterns tells -0 from +0
// and lets identical NaNs match, which a float comparison would not do.
Bits floatBits(float value) {
    return {std::bit_cast<std::uint32_t>(value), 0};
}
Bits doubleBits(double value) {
    return {std::bit_cast<std::uint64_t>(value), 0};
}

// main() calls op twice with the same operands, first with soft false and then true, and expects
// equal Bits.
struct Exact {
    const char* name;
    Binary op;
};

// Exact operations and conversions: bit-identical or a failure.
std::vector<Exact> exactOperations() {
    return {
        {"add", binary([](auto a, auto b) { return a + b; })},
        {"subtract", binary([](auto a, auto b) { return a - b; })},
        {"multiply", binary([](auto a, auto b) { return a * b; })},
        {"divide", binary([](auto a, auto b) { return a / b; })},
        {"sqrt", unary([](auto a) {
             // The choice is made at compile time, so each instantiation holds the call for its
             // own type only. The same pattern serves the other named functions below.
             if constexpr (std::is_same_v<decltype(a), SoftWide>)
                 return vk::sqrt(a);
             else
                 return std::sqrt(a);
         })},
        {"floor", unary([](auto a) {
             if constexpr (std::is_same_v<decltype(a), SoftWide>)
                 return vk::floor(a);
             else
                 return std::floor(a);
         })},
        {"nearbyint", unary([](auto a) {
             // std::nearbyint follows the current rounding mode, which is to nearest with ties to
             // even unless a program changes it: 2.5 gives 2 and 3.5 gives 4.
             if constexpr (std::is_same_v<decltype(a), SoftWide>)
                 return vk::nearbyInt(a);
             else
                 return std::nearbyint(a);
         })},
        {"compare",
         [](Bits a, Bits b, bool soft) {
             // Packs five comparisons into bits 0 to 4, so one inconsistent operator shows. A
             // smaller left operand gives 1 + 8 = 9, equal ones 2 + 8 + 16 = 26, and a NaN on the
             // long double side gives 0.
             if (soft) {
                 const SoftWide x = softOf(a), y = softOf(b);
                 return Bits{static_cast<std::uint64_t>((x < y) | (x == y) << 1 | (x > y) << 2 |
                                                        (x <= y) << 3 | (x >= y) << 4),
                             0};
             }
             const Hard x = hardOf(a), y = hardOf(b);
             return Bits{static_cast<std::uint64_t>((x < y) | (x == y) << 1 | (x > y) << 2 |
                                                    (x <= y) << 3 | (x >= y) << 4),
                         0};
         }},
        {"to float",
         [](Bits a, Bits, bool soft) {
             return floatBits(soft ? static_cast<float>(softOf(a)) : static_cast<float>(hardOf(a)));
         }},
        {"to double",
         [](Bits a, Bits, bool soft) {
             return doubleBits(soft ? static_cast<double>(softOf(a))
                                    : static_cast<double>(hardOf(a)));
         }},
        {"from float",
         [](Bits a, Bits, bool soft) {
             // The low 32 bits of the significand serve as the float's pattern; the operand's own
             // value plays no part.
             const float f = std::bit_cast<float>(static_cast<std::uint32_t>(a.significand));
             return soft ? bitsOf(SoftWide(f)) : bitsOf(static_cast<Hard>(f));
         }},
        {"from double",
         [](Bits a, Bits, bool soft) {
             const double d = std::bit_cast<double>(a.significand);
             return soft ? bitsOf(SoftWide(d)) : bitsOf(static_cast<Hard>(d));
         }},
        {"from integers",
         [](Bits a, Bits, bool soft) {
             // The shift of 0 to 63 varies the size of the integer, and the narrower ones are its
             // low bits. The sum then takes signed 64-, 32- and 16-bit and unsigned 64-bit
             // conversions into one result.
             const auto i64 = static_cast<std::int64_t>(a.significand >> (a.signExponent & 63));
             const auto i32 = static_cast<std::int32_t>(i64);
             const auto i16 = static_cast<std::int16_t>(i64);
             if (soft) {
                 return bitsOf(SoftWide(i64) + SoftWide(i32) * SoftWide(i16) +
                               SoftWide(static_cast<std::uint64_t>(a.significand)));
             }
             return bitsOf(static_cast<Hard>(i64) +
                           static_cast<Hard>(i32) * static_cast<Hard>(i16) +
                           static_cast<Hard>(a.significand));
         }},
        {"rounding store",
         [](Bits a, Bits, bool soft) {
             // The rounding store where it fits: the x87 library's llrint.
             const Hard h = hardOf(a);
             // Written as a negated less-than so that a NaN, for which the comparison is false, is
             // turned away too. Both sides then return the same zeros, and the case counts as
             // equal.
             if (!(std::fabs(h) < 0x1p63L)) return Bits{0, 0};
             return Bits{
                 static_cast<std::uint64_t>(soft ? vk::nearestInteger(softOf(a)) : std::llrint(h)),
                 0};
         }},
        {"to integers",
         [](Bits a, Bits, bool soft) {
             // In range only, as the number model converts after its range check.
             const Hard h = hardOf(a);
             // Converting a long double outside the target's range is undefined, so such operands
             // yield zeros on both sides. The long double decides for the software side as well,
             // which keeps the two on the same path.
             if (!(std::fabs(h) < 0x1p63L)) return Bits{0, 0};
             if (soft) {
                 const SoftWide s = softOf(a);
                 return Bits{static_cast<std::uint64_t>(static_cast<std::int64_t>(s)),
                             static_cast<std::uint16_t>(
                                 std::fabs(h) < 32768 ? static_cast<std::int16_t>(s) : 0)};
             }
             return Bits{static_cast<std::uint64_t>(static_cast<std::int64_t>(h)),
                         static_cast<std::uint16_t>(
                             std::fabs(h) < 32768 ? static_cast<std::int16_t>(h) : 0)};
         }},
    };
}

// twoOperands tells main() whether to draw a right operand; without it the operation receives an
// empty Bits that unary() ignores.
struct Transcendental {
    const char* name;
    Binary op;
    bool twoOperands;
};

std::vector<Transcendental> transcendentals() {
    return {
        {"log", unary([](auto a) {
             if constexpr (std::is_same_v<decltype(a), SoftWide>)
                 return vk::log(a);
             else
                 return std::log(a);
         }),
         false},
        {"log2", unary([](auto a) {
             if constexpr (std::is_same_v<decltype(a), SoftWide>)
                 return vk::log2(a);
             else
                 return std::log2(a);
         }),
         false},
        {"exp", unary([](auto a) {
             if constexpr (std::is_same_v<decltype(a), SoftWide>)
                 return vk::exp(a);
             else
                 return std::exp(a);
         }),
         false},
        {"pow", binary([](auto a, auto b) {
             if constexpr (std::is_same_v<decltype(a), SoftWide>)
                 return vk::pow(a, b);
             else
                 return std::pow(a, b);
         }),
         true},
        {"sin", unary([](auto a) {
             if constexpr (std::is_same_v<decltype(a), SoftWide>)
                 return vk::sin(a);
             else
                 return std::sin(a);
         }),
         false},
        {"cos", unary([](auto a) {
             if constexpr (std::is_same_v<decltype(a), SoftWide>)
                 return vk::cos(a);
             else
                 return std::cos(a);
         }),
         false},
    };
}

// Operands in the domain where a function has finite results of interest.
Bits domainOperand(const char* name, Operands& operands, int which) {
    std::mt19937_64& r = operands.random();
    const std::string n = name;
    Bits b = operands.next();
    // 63 random bits scaled to below 1 and then by 2^-2 to 2^13 keep the magnitude under 8192. The
    // long double exponential overflows only past about 11356, so the results stay finite.
    if (n == "exp") {
        const Hard x =
            std::ldexp(static_cast<Hard>(r() >> 1) * 0x1p-63L, static_cast<int>(r() % 16) - 2);
        return bitsOf((r() & 1) ? -x : x);
    }
    if (n == "sin" || n == "cos") {
        if (r() % 4 == 0) {
            // The turn angles of the drawing strings: whole degrees times the float degree.
            const Hard degree = 0.0174532924f;
            return bitsOf(static_cast<Hard>(static_cast<long>(r() % 361)) * degree);
        }
        // Magnitudes stay below 2^19, so many arguments need reduction over a large number of
        // turns, while the small scales exercise values near zero.
        const Hard x =
            std::ldexp(static_cast<Hard>(r() >> 1) * 0x1p-63L, static_cast<int>(r() % 30) - 10);
        return bitsOf((r() & 1) ? -x : x);
    }
    if (n == "pow" && which == 1) {
        // A quarter each of whole exponents from -50 to 49, one half, signed fractions below 128
        // in magnitude, and the unrestricted operand drawn above, which may be negative or
        // special.
        switch (r() % 4) {
            case 0:
                return bitsOf(static_cast<Hard>(static_cast<int>(r() % 100) - 50));
            case 1:
                return bitsOf(Hard{0.5});
            case 2:
                return bitsOf(std::ldexp(static_cast<Hard>(r() >> 1) * 0x1p-63L,
                                         static_cast<int>(r() % 12) - 4) *
                              ((r() & 1) ? -1 : 1));
            default:
                break;
        }
        return b;
    }
    // A quarter of the bases are ten; the rest go on to lose their sign like those of the
    // logarithms.
    if (n == "pow" && which == 0 && r() % 4 == 0) return bitsOf(Hard{10});
    b.signExponent &= 0x7FFF;  // log and pow: positive operands
    return b;
}

// Every case of a finite set: the turn factors of the drawing strings (whole degrees 0 to 360)
// and the powers of ten from -400 to 400 that the number reader and the decade scaling use.
long exhaustiveDifferences() {
    long differences = 0;
    const float degree = 0.0174532924f;
    const double aspect = 213.0 / 256.0;
    for (int angle = 0; angle <= 360; ++angle) {
        const Hard hardRadians = static_cast<Hard>(angle) * static_cast<Hard>(degree);
        const SoftWide softRadians = SoftWide(angle) * SoftWide(degree);
        const Hard hardSine = std::sin(hardRadians);
        const SoftWide softSine = vk::sin(softRadians);
        // The three factors are rounded to float before the comparison, so wide results may differ
        // as long as the stored values agree.
        const float hard[] = {static_cast<float>(std::cos(hardRadians)),
                              static_cast<float>(-hardSine * aspect),
                              static_cast<float>(hardSine / aspect)};
        const float soft[] = {static_cast<float>(vk::cos(softRadians)),
                              static_cast<float>(-softSine * aspect),
                              static_cast<float>(softSine / aspect)};
        // Compares bit patterns, so the sign of zero counts: at 0 degrees the negated sine makes
        // the second factor -0.
        if (std::memcmp(hard, soft, sizeof hard) != 0) {
            std::printf("  turn factors of %d degrees differ\n", angle);
            ++differences;
        }
    }
    std::printf("%-14s %10d cases  %ld differences\n", "turn factors", 361, differences);
    long powers = 0;
    for (int k = -400; k <= 400; ++k) {
        // Unlike the turn factors, the powers must agree in all bits of the wide format. 10^400
        // and 10^-400 lie outside a double's range but inside this one.
        const Bits hard = bitsOf(std::pow(Hard{10}, static_cast<Hard>(k)));
        const Bits soft = bitsOf(vk::pow(SoftWide(10), SoftWide(k)));
        if (!(hard == soft)) {
            std::printf("  10^%d differs\n", k);
            ++powers;
        }
    }
    std::printf("%-14s %10d cases  %ld differences\n", "powers of ten", 801, powers);
    return differences + powers;
}

// The reader's scaling of up to 18 digits by a power of ten, stored as a 64-bit real.
Bits readScale(Bits a, Bits b, bool soft) {
    const std::uint64_t digits = a.significand % 1000000000000000000u;
    const int k = static_cast<int>(b.significand % 721) - 360;
    const int magnitude = k < 0 ? -k : k;
    const auto powerOfTen = [&](auto ten) {
        using Real = decltype(ten);
        Real result = 1;
        // Up to 27 the repeated product is exact: 10^27 is 5^27 times a power of two, and 5^27
        // still fits 64 bits while 5^28 does not. Larger powers are left to pow.
        if (magnitude > 27) {
            if constexpr (std::is_same_v<Real, SoftWide>)
                return vk::pow(ten, Real(magnitude));
            else
                return std::pow(ten, static_cast<Real>(magnitude));
        }
        for (int i = 0; i < magnitude; ++i) result *= 10;
        return result;
    };
    if (soft) {
        const SoftWide scale = powerOfTen(SoftWide(10));
        // A negative power divides by the positive one, because 10^-k has no exact binary form.
        // For digits 5 and k = -1 this is 5 / 10, with a single rounding.
        const SoftWide value = k < 0 ? SoftWide(digits) / scale : SoftWide(digits) * scale;
        return doubleBits(static_cast<double>(value));
    }
    const Hard scale = powerOfTen(Hard{10});
    const Hard value =
        k < 0 ? static_cast<Hard>(digits) / scale : static_cast<Hard>(digits) * scale;
    return doubleBits(static_cast<double>(value));
}

}  // namespace

int main(int argc, char** argv) {
    // Without arguments it runs 100000 cases per operation with seed 1. Text that is not a number
    // reads as 0, which leaves only the exhaustive cases and the empty tallies.
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    // One stream feeds the operations in turn, so adding or moving an entry changes the operands
    // that later ones receive, even with the same seed.
    Operands operands(seed);
    bool failed = exhaustiveDifferences() != 0;
    std::vector<Exact> exact = exactOperations();
    exact.push_back({"read scale", readScale});
    // The fast paths of the number model's power: x^2 is x * x on both sides (the x87 library
    // multiplies for small whole exponents), and the software x^0.5 is its square root (both
    // correctly rounded). "hard" below is the general power, "soft" the fast path.
    exact.push_back({"x^2 as x*x", [](Bits a, Bits, bool soft) {
                         // The flag picks the method here, not the number type: both sides use
                         // long double.
                         const Hard x = hardOf(a);
                         return soft ? bitsOf(x * x) : bitsOf(std::pow(x, Hard{2}));
                     }});
    exact.push_back({"soft x^0.5", [](Bits a, Bits, bool soft) {
                         // The absolute value keeps negative operands inside the domain of the
                         // square root. Both sides are software values here.
                         const SoftWide x = vk::fabs(softOf(a));
                         return soft ? bitsOf(vk::sqrt(x)) : bitsOf(vk::pow(x, SoftWide(0.5)));
                     }});
    for (const Exact& e : exact) {
        Tally t{e.name};
        for (long i = 0; i < count; ++i) {
            // Both operands are drawn even for one-operand functions, so each case takes the same
            // pair of calls from the stream.
            const Bits a = operands.next();
            const Bits b = operands.next();
            const Bits hard = e.op(a, b, false);
            const Bits soft = e.op(a, b, true);
            ++t.cases;
            if (!(hard == soft)) {
                // Only the first five mismatches are printed, but the count goes on, so the report
                // gives the full number.
                if (++t.differences <= 5) showCase(e.name, a, b, hard, soft);
            }
        }
        report(t);
        failed |= t.differences != 0;
    }
    for (const Transcendental& f : transcendentals()) {
        Tally t{f.name};
        t.exact = false;
        for (long i = 0; i < count; ++i) {
            const Bits a = domainOperand(f.name, operands, 0);
            const Bits b = f.twoOperands ? domainOperand(f.name, operands, 1) : Bits{};
            const Bits hard = f.op(a, b, false);
            const Bits soft = f.op(a, b, true);
            ++t.cases;
            const Hard h = hardOf(hard);
            // Two NaNs agree whatever their sign and payload, which the bit comparison alone would
            // reject.
            if (hard == soft || (std::isnan(h) && std::isnan(static_cast<double>(softOf(soft))))) {
                continue;
            }
            const double distance = ulpDistance(hard, soft);
            // One unit is counted but does not fail the run by itself; the float check below still
            // applies to it.
            if (distance <= 1) {
                ++t.oneUlp;
            } else if (++t.differences <= 5) {
                showCase(f.name, a, b, hard, soft);
            }
            const float hardFloat = static_cast<float>(h);
            const float softFloat = static_cast<float>(softOf(soft));
            if (std::bit_cast<std::uint32_t>(hardFloat) !=
                std::bit_cast<std::uint32_t>(softFloat)) {
                if (++t.storedDifferences <= 5) showCase("stored", a, b, hard, soft);
            }
        }
        report(t);
        // The exit status depends on larger and stored differences only, so a run with nothing but
        // one-unit differences succeeds.
        failed |= t.differences != 0 || t.storedDifferences != 0;
    }
    std::printf("%s\n", failed ? "DIFFERENCES FOUND" : "no differences beyond one unit");
    return failed ? 1 : 0;
}
