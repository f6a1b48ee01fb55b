/*
 * Checks how wide intermediate results are stored into 16-bit, 32-bit, single and double
 * destinations, and which fault a failing operation raises. Many of the tests are tables of named
 * rows, each holding an input or a callable with either an expected result or a fault. faultOf
 * turns a thrown Fault into a comparable value, and runFunctionCases applies it to division,
 * powers, roots and logarithms. Range is judged at the store, so 1E20 x 1E20 / 1E30 must give 1E10
 * although the product exceeds a single. A partly random test holds singleRoot to the result of
 * power followed by toSingle.
 */
#include "console/number_model.hpp"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>

#include <gtest/gtest.h>

namespace vk {
namespace {

// Runs `operation` and returns the fault kind it raised, if any.
std::optional<FaultKind> faultOf(const std::function<void()>& operation) {
    // Only Fault is caught. An exception of another type leaves the helper and fails the running
    // test, so it cannot pass for a fault kind or for success.
    try {
        operation();
    } catch (const Fault& fault) {
        return fault.kind();
    }
    return std::nullopt;
}

TEST(NumberModel, FaultTexts) {
    const std::pair<FaultKind, const char*> cases[] = {
        {FaultKind::illegalFunctionCall, "Illegal function call"},
        {FaultKind::overflow, "Overflow"},
        {FaultKind::divisionByZero, "Division by zero"},
        {FaultKind::typeMismatch, "Type mismatch"},
        {FaultKind::subscriptOutOfRange, "Subscript out of range"},
        {FaultKind::outOfData, "Out of DATA"},
        {FaultKind::syntaxError, "Syntax error"},
    };
    // The free function and the exception's what() must give the same text for a kind, so both are
    // checked against one table.
    for (const auto& [kind, text] : cases) {
        EXPECT_EQ(faultText(kind), text);
        EXPECT_STREQ(Fault(kind).what(), text);
    }
}

// One row for both integer stores. The value is Wide so that a row reaches the store without an
// earlier rounding, and long is wide enough for the 16-bit and the 32-bit results.
struct WholeCase {
    const char* name;
    Wide value;
    std::optional<long> expected;  // nullopt: Overflow
};

TEST(NumberModel, StoreIntoInt16RoundsHalfToEven) {
    // The range applies to the rounded value, which makes the two ends differ. 32767.5 ties to the
    // even 32768 and overflows, while -32768.5 ties to the even -32768 and still fits. NaN has no
    // integer value and must raise Overflow too.
    const WholeCase cases[] = {
        {"2.5", 2.5, 2},
        {"3.5", 3.5, 4},
        {"-2.5", -2.5, -2},
        {"-0.5", -0.5, 0},
        {"0.5000001", 0.5000001, 1},
        {"32767.4", 32767.4, 32767},
        {"32767.5", 32767.5, std::nullopt},
        {"-32768.5 rounds to the even -32768", -32768.5, -32768},
        {"-32768.6", -32768.6, std::nullopt},
        {"1E30", 1e30, std::nullopt},
        {"NaN", Wide{std::nan("")}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(toInt16(c.value), *c.expected);
        } else {
            EXPECT_EQ(faultOf([&] { toInt16(c.value); }), FaultKind::overflow);
        }
    }
}

TEST(NumberModel, StoreIntoInt32RoundsHalfToEven) {
    // The rows just past 32 bits catch a store that truncates before checking: 4294967296 is 2^32
    // and would wrap to 0, and -4294967297 would wrap to -1. The row 32767.5 must give 32768, so
    // the 16-bit limit must not leak into this store.
    const WholeCase cases[] = {
        {"2147483646.5", 2147483646.5, 2147483646},
        {"2147483647.4", 2147483647.4, 2147483647},
        {"2147483647.5", 2147483647.5, std::nullopt},
        {"-2147483648.5", -2147483648.5, -2147483648},
        {"-2147483649", -2147483649.0, std::nullopt},
        {"32767.5 fits", 32767.5, 32768},
        {"4294967296", 4294967296.0, std::nullopt},
        {"-4294967297", -4294967297.0, std::nullopt},
        {"-1E30", -1e30, std::nullopt},
        {"infinity", Wide{std::numeric_limits<double>::infinity()}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(toInt32(c.value), *c.expected);
        } else {
            EXPECT_EQ(faultOf([&] { toInt32(c.value); }), FaultKind::overflow);
        }
    }
}

// Shared by the single and double stores. The expected value is a double, which holds any float
// exactly, and the single test narrows it again without loss.
struct RealCase {
    const char* name;
    Wide value;
    std::optional<double> expected;  // nullopt: Overflow
};

TEST(NumberModel, StoreIntoSingle) {
    // Kept as Wide so that the sums below stay exact. Near 2^128 doubles lie 2^75 apart, about
    // 3.8E22, so subtracting 1E20 from the midpoint in double would change nothing and the row
    // just below it would test the midpoint itself.
    const Wide fltMax = FLT_MAX;
    const Wide halfUlp = 0x1p103;  // half the spacing of floats at the top of the range
    // FLT_MAX is 2^128 - 2^104, so adding 2^103 lands midway between it and 2^128. The tie goes to
    // the even 2^128, which a single cannot hold, hence Overflow. The even rule also explains
    // 16777217: its neighbours are 16777216 and 16777218, and the first has the even significand.
    // Values too small for a single become 0 without a fault.
    const RealCase cases[] = {
        {"1E20 x 1E20 faults", Wide{1e20} * 1e20, std::nullopt},
        {"1E20 x 1E20 / 1E30", Wide{1e20} * 1e20 / 1e30, 1e10},
        {"1E30 x 1E30 / 1E40", Wide{1e30} * 1e30 / 1e40, static_cast<double>(1e20f)},
        {"largest float", fltMax, FLT_MAX},
        {"just below the midpoint", fltMax + halfUlp - 1e20, FLT_MAX},
        {"the midpoint rounds beyond", fltMax + halfUlp, std::nullopt},
        {"negative beyond", -(fltMax + halfUlp), std::nullopt},
        {"1E39", 1e39, std::nullopt},
        {"16777217 to the even 16777216", 16777217.0, 16777216.0},
        {"16777219 to the even 16777220", 16777219.0, 16777220.0},
        {"1E-50 becomes 0", 1e-50, 0.0},
        {"smallest tiny value", 1e-45, static_cast<double>(0x1p-149f)},
        {"infinity", Wide{HUGE_VAL}, std::nullopt},
        {"NaN", Wide{std::nan("")}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            // The comparison is by value, so a zero of either sign passes here.
            EXPECT_EQ(toSingle(c.value), static_cast<float>(*c.expected));
        } else {
            EXPECT_EQ(faultOf([&] { toSingle(c.value); }), FaultKind::overflow);
        }
    }
}

TEST(NumberModel, StoreIntoDouble) {
    const Wide dblMax = DBL_MAX;
    // The spacing of doubles just below 2^1024 is 2^971, so this is half of it. Added to DBL_MAX
    // it gives a tie that rounds to 2^1024, out of range.
    const Wide halfUlp = 0x1p970;
    // Products such as 1E300 x 1E100 are formed in Wide, where 1E400 is finite, so the fault comes
    // from the store and not from the multiplication. 1 + 2^-53 lies midway between 1 and the next
    // double, 1 + 2^-52, and goes to the even 1.
    const RealCase cases[] = {
        {"largest double", dblMax, DBL_MAX},
        {"just below the midpoint", dblMax + halfUlp / 2, DBL_MAX},
        {"the midpoint rounds beyond", dblMax + halfUlp, std::nullopt},
        {"1E400", Wide{1e300} * 1e100, std::nullopt},
        {"1E39 fits", 1e39, 1e39},
        {"1E-400 becomes 0", Wide{1e-300} * 1e-100, 0.0},
        {"wide value rounds half to even", Wide{1.0} + 0x1p-53, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(toDouble(c.value), *c.expected);
        } else {
            EXPECT_EQ(faultOf([&] { toDouble(c.value); }), FaultKind::overflow);
        }
    }
}

// log10 120 through the natural logarithms, as the calculators form it.
Wide log10Of120() {
    return wide::log(120) / wide::log(10);
}

// A row sets either expected or fault and leaves the other empty with {}. If both were set the
// fault would win, and if both were empty the runner would dereference an empty optional.
struct FunctionCase {
    const char* name;
    std::function<Wide()> operation;
    std::optional<Wide> expected;  // the result, within `tolerance` (relative)
    std::optional<FaultKind> fault;
    Wide tolerance = 0;
};

void runFunctionCases(const std::vector<FunctionCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fault row ends here, because its expected value is empty and must not be read below.
        if (c.fault) {
            EXPECT_EQ(faultOf([&] { c.operation(); }), *c.fault);
            continue;
        }
        const Wide result = c.operation();
        // Zero tolerance demands exact equality. The other branch scales the tolerance by the
        // expected value, so a row expecting 0 gains nothing from a tolerance.
        if (c.tolerance == 0) {
            EXPECT_EQ(result, *c.expected);
        } else {
            EXPECT_LE(wide::fabs(result - *c.expected), c.tolerance * wide::fabs(*c.expected));
        }
    }
}

// 2^-63 means a significand of 64 bits, 11 more than a double has. The tolerances of 2 * wideUlp
// therefore reject a result that was rounded to double on the way, unless that rounding happens to
// be almost exact.
const Wide wideUlp = 0x1p-63;  // one unit in the last place of a wide value near 1

TEST(NumberModel, Division) {
    // A zero divisor gives Division by zero only for a nonzero dividend; 0 / 0 is Overflow. In the
    // last row both operands fit in Wide but the quotient, 2^26000, does not.
    runFunctionCases({
        {"1 / 0", [] { return divide(1, 0); }, {}, FaultKind::divisionByZero},
        {"-1 / 0", [] { return divide(-1, 0); }, {}, FaultKind::divisionByZero},
        {"0 / 0", [] { return divide(0, 0); }, {}, FaultKind::overflow},
        {"6 / 3", [] { return divide(6, 3); }, 2.0, {}},
        {"0 / 5", [] { return divide(0, 5); }, 0.0, {}},
        {"beyond the wide range",
         [] { return divide(wide::timesPowerOfTwo(1, 13000), wide::timesPowerOfTwo(1, -13000)); },
         {},
         FaultKind::overflow},
    });
}

TEST(NumberModel, Power) {
    // The sign in a row's name belongs to the base, so -2 ^ 2 is 4. A negative base needs a whole
    // exponent: -8 ^ (1/3) faults although a real cube root exists. Whole exponents count only
    // below 2^64 in size, so -1 ^ 2^63 is 1 and -1 ^ 2^64 faults. Results too large raise
    // Overflow, while 2 ^ -32768 quietly becomes 0. In the last row log10 120 is about 2.08, its
    // negative floors to -3, and the power is 1/1000.
    runFunctionCases({
        {"10 ^ -3", [] { return power(10, -3); }, Wide{1} / 1000, {}, 2 * wideUlp},
        {"0 ^ 0", [] { return power(0, 0); }, 1.0, {}},
        {"-5 ^ 0", [] { return power(-5, 0); }, 1.0, {}},
        {"0 ^ 2", [] { return power(0, 2); }, 0.0, {}},
        {"0 ^ -1", [] { return power(0, -1); }, {}, FaultKind::illegalFunctionCall},
        {"-4 ^ 0.5", [] { return power(-4, 0.5); }, {}, FaultKind::illegalFunctionCall},
        {"-8 ^ (1/3)", [] { return power(-8, Wide{1} / 3); }, {}, FaultKind::illegalFunctionCall},
        {"-2 ^ 2", [] { return power(-2, 2); }, 4.0, {}},
        {"-2 ^ 3", [] { return power(-2, 3); }, -8.0, {}},
        {"-0.5 ^ -3", [] { return power(-0.5, -3); }, -8.0, {}},
        {"-1 ^ 2^63 is even", [] { return power(-1, 0x1p63); }, 1.0, {}},
        {"-1 ^ 2^64 is not below 2^64",
         [] { return power(-1, 0x1p64); },
         {},
         FaultKind::illegalFunctionCall},
        {"2 ^ 10", [] { return power(2, 10); }, 1024.0, {}},
        {"2 ^ 0.5", [] { return power(2, 0.5); }, wide::sqrt(2), {}, 2 * wideUlp},
        {"2 ^ 16383 is the top binade",
         [] { return power(2, 16383); },
         wide::timesPowerOfTwo(1, 16383),
         {}},
        {"2 ^ 16384 is beyond the wide range",
         [] { return power(2, 16384); },
         {},
         FaultKind::overflow},
        {"2 ^ 32768 is beyond the log2 bound",
         [] { return power(2, 32768); },
         {},
         FaultKind::overflow},
        {"-2 ^ 32769", [] { return power(-2, 32769); }, {}, FaultKind::overflow},
        {"2 ^ -32768 is 0", [] { return power(2, -32768); }, 0.0, {}},
        {"10 ^ floor(-log10 120)",
         [] { return power(10, floorReal(-log10Of120())); },
         Wide{1} / 1000,
         {},
         2 * wideUlp},
    });
}

TEST(NumberModel, RootsLogarithmsAndExponentials) {
    // Rows marked "stored" pass through toSingle and the others stay wide, which is why exp 89,
    // about 4.49E38, faults in one row and succeeds in another. The expected value for exp 1 is a
    // 64-bit integer scaled by 2^-62, because a double literal would be off by more than two
    // wideUlp. The tolerance 1e-7 leaves room for rounding to single, and 1e-15 for the expected
    // value being a double.
    runFunctionCases({
        {"sqrt 4", [] { return squareRoot(4); }, 2.0, {}},
        {"sqrt 0", [] { return squareRoot(0); }, 0.0, {}},
        {"sqrt -1", [] { return squareRoot(-1); }, {}, FaultKind::illegalFunctionCall},
        {"ln 0", [] { return naturalLog(0); }, {}, FaultKind::illegalFunctionCall},
        {"ln -1", [] { return naturalLog(-1); }, {}, FaultKind::illegalFunctionCall},
        {"ln e", [] { return naturalLog(wide::exp(1)); }, 1.0, {}, 2 * wideUlp},
        {"ln 1", [] { return naturalLog(1); }, 0.0, {}},
        {"exp 0", [] { return exponential(0); }, 1.0, {}},
        {"exp 1",
         [] { return exponential(1); },
         wide::timesPowerOfTwo(Wide{0xADF85458A2BB4A9Bu}, -62),
         {},
         2 * wideUlp},
        {"exp -1000 stored is 0", [] { return Wide{toSingle(exponential(-1000))}; }, 0.0, {}},
        {"exp 88 stored",
         [] { return Wide{toSingle(exponential(88))}; },
         1.6516362549940018e38,
         {},
         1e-7},
        {"exp 89 stored", [] { return Wide{toSingle(exponential(89))}; }, {}, FaultKind::overflow},
        {"exp 89 is a wide value",
         [] { return exponential(89); },
         4.4896128191743452e38,
         {},
         1e-15},
        {"exp 11400 is beyond the wide range",
         [] { return exponential(11400); },
         {},
         FaultKind::overflow},
        {"exp 22713 is beyond the log2 bound",
         [] { return exponential(22713); },
         {},
         FaultKind::overflow},
        {"exp -22713 is 0", [] { return exponential(-22713); }, 0.0, {}},
        {"floor -2.5", [] { return floorReal(-2.5); }, -3.0, {}},
        {"floor -log10 120", [] { return floorReal(-log10Of120()); }, -3.0, {}},
        {"floor 1E30 has no range limit", [] { return floorReal(1e30); }, 1e30, {}},
        {"floor 2.999", [] { return floorReal(2.999); }, 2.0, {}},
    });
}

// The fast root gives toSingle(power(x, 0.5)) bit for bit: on sums of two squared 32-bit reals as
// the response sweep makes them, over every magnitude, on exact squares of 32-bit half-way
// points (where it must take the power), and on the edges of the 32-bit range and its faults.
TEST(NumberModel, SingleRootIsThePowerStoredAsSingle) {
    // Takes power followed by toSingle as the reference. When that faults, singleRoot must raise
    // the same kind, and there is no value to compare. Otherwise the bits are compared, which also
    // tells 0 from -0, as == would not.
    const auto same = [](Wide x) {
        const std::optional<FaultKind> fault = faultOf([x] { toSingle(power(x, 0.5)); });
        if (fault) {
            EXPECT_EQ(faultOf([x] { singleRoot(x); }), fault);
            return;
        }
        EXPECT_EQ(std::bit_cast<std::uint32_t>(singleRoot(x)),
                  std::bit_cast<std::uint32_t>(toSingle(power(x, 0.5))))
            << static_cast<double>(x);
    };
    // The fixed seed makes the engine repeat its sequence, so a failure can be reproduced.
    std::mt19937_64 random(20261226);
    std::uniform_real_distribution<float> significand(1.0f, 2.0f);
    std::uniform_int_distribution<int> exponent(-70, 70);
    for (int i = 0; i < 200000; ++i) {
        const float a = std::ldexp(significand(random), exponent(random));
        // Dividing the exponent by 4 keeps it within -17 to 17, so the two squares are sometimes
        // of similar size and sometimes one dwarfs the other.
        const float b = std::ldexp(significand(random), exponent(random) / 4);
        same(power(Wide{a}, 2) + power(Wide{b}, 2));
    }
    for (int i = 0; i < 20000; ++i) {
        // (2k + 1) 2^-24 lies half-way between two 32-bit reals of [1, 2).
        const Wide halfWay =
            Wide{static_cast<double>((random() >> 40) | (1u << 24) | 1u)} / (1 << 24);
        // Its square, and the squares' neighbours one or two units in their last place away.
        const Wide square = halfWay * halfWay;
        // Wide values are 2^-63 apart in [1, 2) and 2^-62 apart in [2, 4), so this step is two
        // units for squares below 2 and one unit above.
        const Wide step = wide::timesPowerOfTwo(Wide{1}, -62);
        same(square);
        same(square + step);
        same(square - step);
    }
    // The root of FLT_MAX squared is FLT_MAX and still fits, while four times that square has the
    // root 2 x FLT_MAX and must overflow. For -1, infinity and NaN the row asks only that both
    // routes agree.
    for (const Wide x :
         {Wide{0}, Wide{-1}, Wide{1}, Wide{FLT_MIN} * FLT_MIN, Wide{FLT_MAX} * FLT_MAX,
          Wide{FLT_MAX} * FLT_MAX * 4, Wide{std::numeric_limits<double>::infinity()},
          Wide{std::numeric_limits<double>::quiet_NaN()}}) {
        same(x);
    }
}

TEST(NumberModel, SixteenBitArithmetic) {
    // The 16-bit range is not symmetric: -256 x 128 is -32768 and fits, but 256 x 128, 0 - -32768
    // and -32768 x -1 all give 32768 and must fault rather than wrap. 181 x 181 = 32761 is the
    // largest square that fits.
    EXPECT_EQ(add16(100, -200), -100);
    EXPECT_EQ(add16(32766, 1), 32767);
    EXPECT_EQ(subtract16(-32767, 1), -32768);
    EXPECT_EQ(multiply16(-256, 128), -32768);
    EXPECT_EQ(multiply16(181, 181), 32761);
    EXPECT_EQ(faultOf([] { add16(32767, 1); }), FaultKind::overflow);
    EXPECT_EQ(faultOf([] { subtract16(-32768, 1); }), FaultKind::overflow);
    EXPECT_EQ(faultOf([] { subtract16(0, -32768); }), FaultKind::overflow);
    EXPECT_EQ(faultOf([] { multiply16(256, 128); }), FaultKind::overflow);
    EXPECT_EQ(faultOf([] { multiply16(-32768, -1); }), FaultKind::overflow);
}

TEST(NumberModel, Subscripts) {
    // The upper bound is itself a valid subscript, so a bound of 10 admits 0 to 10, eleven values.
    EXPECT_EQ(faultOf([] { checkSubscript(0, 10); }), std::nullopt);
    EXPECT_EQ(faultOf([] { checkSubscript(10, 10); }), std::nullopt);
    EXPECT_EQ(faultOf([] { checkSubscript(11, 10); }), FaultKind::subscriptOutOfRange);
    EXPECT_EQ(faultOf([] { checkSubscript(-1, 10); }), FaultKind::subscriptOutOfRange);
}

}  // namespace
}  // namespace vk
