// The two 64-bit halves against the compiler's 128-bit integer: every operation the software
// wide real uses, on edge values and on random operands of every size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "console/soft_wide_u128.hpp"

namespace {

using vk::soft::PortableU128;
using Builtin = unsigned __int128;

// The cast keeps the low 64 bits and the shift brings down the upper 64, so 2^64 + 1 becomes the
// halves 1 and 1.
PortableU128 portable(Builtin value) {
    return PortableU128::fromHalves(static_cast<std::uint64_t>(value >> 64),
                                    static_cast<std::uint64_t>(value));
}

// Inverse of portable(). The high half is widened before the shift, because shifting a 64-bit
// value by 64 is undefined.
Builtin builtin(PortableU128 value) {
    return (static_cast<Builtin>(value.high()) << 64) | value.low();
}

// Results are compared as this text, so a failed assertion prints both halves in hexadecimal. The
// longest output is 16 + 1 + 16 digits and separator plus the terminator, 34 bytes, which fits the
// buffer.
std::string hex(Builtin value) {
    char text[40];
    std::snprintf(text, sizeof text, "%016llx:%016llx",
                  static_cast<unsigned long long>(value >> 64),
                  static_cast<unsigned long long>(value));
    return text;
}

// Operands of every bit length, with the carries and borrows at the halves' seam.
class Operands {
  public:
    // Hands out the fixed edge values first, one per call, and turns to random values once they
    // are used up.
    Builtin next() {
        if (edge_ < edges.size()) return edges[edge_++];
        // Gives 0 to 128 bits. Picking the length first makes short operands as likely as long
        // ones; plain 128-bit random values would almost never have an empty high half.
        const int bits = static_cast<int>(random_() % 129);
        Builtin value = (static_cast<Builtin>(random_()) << 64) | random_();
        // A length of 128 skips the mask, since shifting by the full width is undefined. A length
        // of 0 gives the mask 0 and so the value 0.
        if (bits < 128) value &= (Builtin{1} << bits) - 1;
        if (random_() % 8 == 0) value |= static_cast<Builtin>(~std::uint64_t{0});  // low half full
        return value;
    }
    // Stays within 0 to 127, because the builtin type leaves a shift by 128 or more undefined.
    int shift() { return static_cast<int>(random_() % 128); }

  private:
    static inline const std::vector<Builtin> edges = {0,
                                                      1,
                                                      2,
                                                      ~std::uint64_t{0},
                                                      Builtin{1} << 64,
                                                      (Builtin{1} << 64) + 1,
                                                      Builtin{1} << 127,
                                                      ~Builtin{0},
                                                      ~Builtin{0} - 1,
                                                      (Builtin{1} << 63) * 3};
    std::size_t edge_ = 0;
    // The fixed seed makes a failing operand come up again on the next run.
    std::mt19937_64 random_{20240611};
};

struct BinaryCase {
    const char* name;
    std::function<Builtin(Builtin, Builtin)> expected;
    std::function<PortableU128(PortableU128, PortableU128)> actual;
    // Set for division and remainder, where a zero right operand has no defined builtin result to
    // compare with.
    bool nonZeroRight = false;
};

TEST(PortableU128, ArithmeticAndBitsMatchTheBuiltinType) {
    // The comparisons return their truth value widened to 0 or 1, so they fit the same signature
    // and check as the arithmetic.
    const std::vector<BinaryCase> cases = {
        {"+", std::plus<Builtin>(), std::plus<PortableU128>()},
        {"-", std::minus<Builtin>(), std::minus<PortableU128>()},
        {"*", std::multiplies<Builtin>(), std::multiplies<PortableU128>()},
        {"/", std::divides<Builtin>(), std::divides<PortableU128>(), true},
        {"%", std::modulus<Builtin>(), std::modulus<PortableU128>(), true},
        {"&", std::bit_and<Builtin>(), std::bit_and<PortableU128>()},
        {"|", std::bit_or<Builtin>(), std::bit_or<PortableU128>()},
        {"^", std::bit_xor<Builtin>(), std::bit_xor<PortableU128>()},
        {"<", [](Builtin a, Builtin b) { return Builtin{a < b}; },
         [](PortableU128 a, PortableU128 b) { return PortableU128{a < b}; }},
        {"==", [](Builtin a, Builtin b) { return Builtin{a == b}; },
         [](PortableU128 a, PortableU128 b) { return PortableU128{a == b}; }},
    };
    for (const BinaryCase& c : cases) {
        Operands left, right;
        for (int i = 0; i < 20000; ++i) {
            const Builtin a = left.next();
            Builtin b = right.next();
            if (c.nonZeroRight && b == 0) b = 3;
            ASSERT_EQ(hex(builtin(c.actual(portable(a), portable(b)))), hex(c.expected(a, b)))
                << hex(a) << " " << c.name << " " << hex(b);
        }
    }
}

TEST(PortableU128, ShiftsAndStepsMatchTheBuiltinType) {
    Operands operands;
    for (int i = 0; i < 20000; ++i) {
        const Builtin a = operands.next();
        // The first 128 rounds go through each shift from 0 to 127 once, including 0, 63, 64 and
        // 65 around the seam; later rounds draw the shift at random.
        const int shift = i < 128 ? i : operands.shift();
        ASSERT_EQ(hex(builtin(portable(a) << shift)), hex(a << shift)) << hex(a) << " << " << shift;
        ASSERT_EQ(hex(builtin(portable(a) >> shift)), hex(a >> shift)) << hex(a) << " >> " << shift;
        // Each step works on its own copy because it changes its operand. The edge values cover
        // the wraparound: all ones plus 1 gives 0, and 0 minus 1 gives all ones.
        PortableU128 up = portable(a), down = portable(a);
        ASSERT_EQ(hex(builtin(++up)), hex(a + 1)) << hex(a);
        ASSERT_EQ(hex(builtin(--down)), hex(a - 1)) << hex(a);
        ASSERT_EQ(hex(builtin(~portable(a))), hex(~a)) << hex(a);
        ASSERT_EQ(static_cast<std::uint64_t>(portable(a)), static_cast<std::uint64_t>(a));
    }
}

TEST(PortableU128, IntegersWidenAsTheBuiltinTypeWidensThem) {
    // Negative values must extend their sign into the high half: -1 becomes all ones in both
    // halves.
    for (const std::int64_t value :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, INT64_MIN, INT64_MAX}) {
        EXPECT_EQ(hex(builtin(PortableU128(value))), hex(static_cast<Builtin>(value))) << value;
    }
    // A plain int argument rather than a 64-bit one; the expected low half ends in fd and the high
    // half is all ones.
    EXPECT_EQ(hex(builtin(PortableU128(-3))), hex(static_cast<Builtin>(-3)));
}

TEST(PortableU128, DoublesConvertAsTheBuiltinTypeConvertsThem) {
    Operands operands;
    // Halfway and just-off-halfway values at 53 bits, where a second rounding would show.
    std::vector<Builtin> values;
    // With the leading bit at top, a double's last place is 2^(top - 52), so half is exactly half
    // of it. For top = 58, half is 32: base + 32 ties down to the even base, base + 96 ties up to
    // base + 128, base + 33 rounds up and base + 31 rounds down.
    for (int top = 53; top < 128; top += 5) {
        const Builtin base = Builtin{1} << top;
        const Builtin half = Builtin{1} << (top - 53);
        for (const Builtin v : {base + half, base + 3 * half, base + half + 1, base + half - 1})
            values.push_back(v);
    }
    for (int i = 0; i < 20000; ++i) values.push_back(operands.next());
    for (const Builtin v : values) {
        ASSERT_EQ(static_cast<double>(portable(v)), static_cast<double>(v)) << hex(v);
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(0, 127);
    for (int i = 0; i < 20000; ++i) {
        // The exponent range keeps the value between 1 and 2^127, which fits the type, and floor
        // makes it whole so that no fraction is lost in the conversion.
        const double d = std::floor(std::exp2(exponent(random)));
        ASSERT_EQ(hex(builtin(PortableU128(d))), hex(static_cast<Builtin>(d))) << d;
    }
}

}  // namespace
