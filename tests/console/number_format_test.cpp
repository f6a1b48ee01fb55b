/*
 * Checks formatFree, which picks the form of a number itself, and layoutPicture, which fits a
 * number into a field of "#" places. Tables of fixed cases come first; random values are then
 * compared with the C library's conversions. For those, exactDigits expands a value,
 * roundingMayDiffer drops the ones where two correct methods may round apart, and referenceLayout
 * builds the expected text. The type held by a Number matters throughout: a float shows up to 7
 * digits and E in free form, a double 16 digits and D. The comparisons expect "." as decimal
 * point, so they need the C locale.
 */
#include "console/number_format.hpp"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "support/scratch_folder.hpp"

namespace vk {
namespace {

// The type of the literal decides which rules a case tests: 1e16 is a double and shows D, while
// 1e20f is a float and shows E.
struct FormatCase {
    const char* name;
    Number value;
    const char* expected;
};

TEST(FormatFree, SingleReals) {
    // A leading blank stands for the missing minus sign. A value stays in fixed form while its
    // rounded digits need no more than seven places on either side of the point: .0123456 uses
    // exactly seven, but 0.01234567 would need eight and becomes 1.234567E-02. In the same way
    // 9999999 is fixed and 10000000 is 1E+07.
    const FormatCase cases[] = {
        {"seven digits", 1234567.0f, " 1234567"},
        {"eight digits", 12345678.0f, " 1.234568E+07"},
        {"ten million", 10000000.0f, " 1E+07"},
        {"half", 0.5f, " .5"},
        {"1E-07 is fixed", 0.0000001f, " .0000001"},
        {"1.5E-07 is scientific", 0.00000015f, " 1.5E-07"},
        {"seven digits below 0.1", 0.01234567f, " 1.234567E-02"},
        {"six digits below 0.1", 0.0123456f, " .0123456"},
        {"rounds by the eighth digit", 1234567.5f, " 1234568"},
        {"negative", -2.5f, "-2.5"},
        {"hundred", 100.0f, " 100"},
        {"largest fixed", 9999999.0f, " 9999999"},
        {"zero", 0.0f, " 0"},
        {"negative zero", -0.0f, " 0"},
        {"exact binary digits beyond seven", 0.1f, " .1"},
        {"pi", 3.14159f, " 3.14159"},
        {"just below one", 0.99999994f, " .9999999"},
        {"99999995 carries to 10000000", 9.999999503e-33f, " 1E-32"},
        {"1E+20", 1e20f, " 1E+20"},
        {"largest float", 3.4028235e38f, " 3.402823E+38"},
        {"tiny", 1e-38f, " 9.999999E-39"},
        {"smallest tiny value", 1e-45f, " 1.401298E-45"},
        {"1.1E-07", 1.1e-7f, " 1.1E-07"},
        {"negative scientific", -123456789.0f, "-1.234568E+08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatFree(c.value), c.expected);
    }
}

TEST(FormatFree, DoubleRealsAndIntegers) {
    // The limit for doubles is sixteen places: 1e-16 just fits and 1e-17 does not. Rounding to 16
    // digits also hides the binary error of 0.1 + 0.2. Integers have no such limit and show all
    // their digits.
    const FormatCase cases[] = {
        {"tenth", 0.1, " .1"},
        {"third", 1.0 / 3, " .3333333333333333"},
        {"sum with binary error", 0.1 + 0.2, " .3"},
        {"sixteen digits", 1e15, " 1000000000000000"},
        {"seventeen digits", 1e16, " 1D+16"},
        {"smallest fixed", 1e-16, " .0000000000000001"},
        {"below the fixed range", 1e-17, " 1D-17"},
        {"three exponent digits", 1e100, " 1D+100"},
        {"negative three exponent digits", -1e-300, "-1D-300"},
        {"many digits", 123456789012345678.0, " 1.234567890123457D+17"},
        {"short", 3.14159, " 3.14159"},
        {"int16 15", std::int16_t{15}, " 15"},
        {"int16 -5", std::int16_t{-5}, "-5"},
        {"int16 lowest", std::int16_t{-32768}, "-32768"},
        {"int32 0", std::int32_t{0}, " 0"},
        {"int32 highest", std::int32_t{2147483647}, " 2147483647"},
        {"int32 lowest", std::int32_t{-2147483647 - 1}, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatFree(c.value), c.expected);
    }
}

TEST(FormatFree, NumberToText) {
    EXPECT_EQ(numberToText(std::int16_t{15}), " 15");
    EXPECT_EQ(numberToText(std::int16_t{-5}), "-5");
    EXPECT_EQ(numberToText(15.5f), " 15.5");
    EXPECT_EQ(numberToText(1e7f), " 1E+07");
}

TEST(FormatFree, NonFiniteValuesFault) {
    EXPECT_THROW(formatFree(HUGE_VALF), Fault);
    EXPECT_THROW(formatFree(std::nan("")), Fault);
}

// The terminal platform sets LC_ALL from the environment; a locale whose decimal point is not
// "." (here one of two bytes) must not reach the digits. Where no such locale is installed,
// localedef makes one from the system's locale sources (Debian's locales) in a folder of the
// test's own.
TEST(FormatFree, IgnoresTheLocalesDecimalPoint) {
    const char* chosen = nullptr;
    for (const char* name : {"ps_AF.UTF-8", "fa_IR.UTF-8"}) {
        // setlocale returns null and leaves the locale alone when the name is not installed, so
        // the loop can simply try the next one.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    const test::ScratchFolder folder;
    if (chosen == nullptr) {
        // With LOCPATH set, setlocale looks in that folder for an entry called like the locale, so
        // the output has to carry exactly this name.
        const std::string made = folder.file("ps_AF.UTF-8");
        const std::string command = "localedef -i ps_AF -f UTF-8 " + made + " >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            setenv("LOCPATH", folder.path().c_str(), 1);
            if (std::setlocale(LC_ALL, "ps_AF.UTF-8") != nullptr) chosen = "ps_AF.UTF-8, made here";
        }
    }
    if (chosen == nullptr)
        GTEST_SKIP() << "no locale with a two-byte decimal point, and localedef cannot make "
                        "ps_AF.UTF-8 (it needs Debian's locales package)";
    // Both texts are made while the foreign locale is active and compared only after "C" is back,
    // since the locale belongs to the whole process and later tests read numbers with it.
    const std::string free = formatFree(1234.5f);
    const std::string picture = layoutPicture("###.##", 3.14159f);
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    EXPECT_EQ(free, " 1234.5") << chosen;
    EXPECT_EQ(picture, "  3.14") << chosen;
}

struct PictureCase {
    const char* picture;
    Number value;
    const char* expected;
};

// The trace prints the value through formatFree, so that a failing case can be told from others
// with the same picture.
void expectLayouts(const std::vector<PictureCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + formatFree(c.value));
        EXPECT_EQ(layoutPicture(c.picture, c.value), c.expected);
    }
}

TEST(LayoutPicture, SystemPictures) {
    // The places before the point include the minus sign, and "%" marks a number that needs more
    // of them. Rounding comes first: 99.96 becomes 100.0 and fits three places, 999.999 becomes
    // 1000.00 and does not. Floats are laid out from their stored value and not from seven digits,
    // so 123456789.0f shows as 123456792.
    expectLayouts({
        {"###.##", 3.14159f, "  3.14"},
        {"###.##", 0.5f, "  0.50"},
        {"###.##", -0.5f, " -0.50"},
        {"###.##", -12.345f, "-12.35"},
        {"###.##", 0.004f, "  0.00"},
        {"###.##", -0.001f, " -0.00"},
        {"###.##", 999.999f, "%1000.00"},
        {"###.##", -123.4f, "%-123.40"},
        {"#########.####", 0.0f, "        0.0000"},
        {"#########.####", 123456789.0f, "123456792.0000"},
        {"#########.####", 1e20f, "% 10000000.2004E+13"},
        {"#####.####", 1234.5678f, " 1234.5677"},
        {"#####.####", 0.1f, "    0.1000"},
        {"######.####", -0.1f, "    -0.1000"},
        {"###.#", 99.96f, "100.0"},
        {"###.#", 999.96f, "%1000.0"},
        {"###.#", -99.94f, "-99.9"},
        {"###.#", -100.04f, "%-100.0"},
    });
}

TEST(LayoutPicture, RoundingAndZeros) {
    // Halves round away from zero: 0.125 gives 0.13 and -0.25 gives -.3, where the sign takes the
    // only place and the leading 0 is dropped. The float nearest 0.005 lies just below it and
    // rounds to 0.00, while the double gives 0.01. A negative value keeps its sign even when its
    // digits round to zero.
    expectLayouts({
        {"#.##", 0.125f, "0.13"},
        {"#.#", 0.25f, "0.3"},
        {"#.#", -0.25f, "-.3"},
        {"#.#", -0.04f, "-.0"},
        {"##.##", 9.999f, "10.00"},
        {"###.##", 0.005, "  0.01"},
        {"###.##", 0.005f, "  0.00"},
        {"###", 2.5f, "  3"},
        {"###", 0.4f, "  0"},
        {"###", -0.4f, " -0"},
        {"##.", std::int16_t{5}, " 5."},
        {"###.##", std::int16_t{-5}, " -5.00"},
        {"#.###", 0.0625, "0.063"},
    });
}

TEST(LayoutPicture, OverflowForms) {
    // Up to four missing places still print in full: 12345 in one place lacks four, 123456 lacks
    // five and changes to exponent form. That form gives one place to the sign, so "###.##" keeps
    // two digits before the point and "#.##" none; a single "#" still shows one digit. A carry
    // raises the exponent, as 999999 shows with 1E+06.
    expectLayouts({
        {"#", std::int32_t{12345}, "%12345"},
        {"#", std::int32_t{123456}, "% 1E+05"},
        {"#", std::int32_t{999999}, "% 1E+06"},
        {"#.##", std::int32_t{123456}, "% .12E+06"},
        {"###.##", std::int32_t{123456789}, "% 12.35E+07"},
        {"###.#", -1e20f, "%-10.0E+19"},
        {"###.#", 1e20, "% 10.0D+19"},
        {"##.#", 9999999.6, "% 1.0D+07"},
        {"##.##", 1e300, "% 1.00D+300"},
        {"##.##", -1e-300, "-0.00"},
    });
}

TEST(LayoutPicture, LiteralTextAroundTheField) {
    // Only the first field is filled, and the text after it ends where another field begins, so
    // "##+##" gives " 5+". A point belongs to the field only next to a "#"; the one in "a.b#" is
    // plain text. With no place before the point, even a minus sign is too much and brings the
    // "%".
    expectLayouts({
        {"x=##.# V", 3.25f, "x= 3.3 V"},
        {"##+##", std::int16_t{5}, " 5+"},
        {"Ohm ###", std::int16_t{-7}, "Ohm  -7"},
        {"(##)", std::int16_t{123}, "(%123)"},
        {"$.##", 0.5f, "$.50"},
        {".##", -0.5f, "%-.50"},
        {".##", 12.5f, "%12.50"},
        {".##", std::int32_t{123456}, "% .12E+06"},
        {"a.b#", 0.5f, "a.b1"},
    });
}

TEST(LayoutPicture, PictureFaults) {
    // The widest field is 24 characters with the point counted: 12 + 1 + 11. One more "#" on
    // either form is a fault, and so is a picture without any "#".
    const std::string widest = std::string(12, '#') + "." + std::string(11, '#');
    EXPECT_EQ(layoutPicture(widest, 1.0f).size(), 24u);
    EXPECT_EQ(layoutPicture(std::string(24, '#'), 1.0f).size(), 24u);
    const std::string pictures[] = {
        "",
        "abc",
        ".",
        "%",
        std::string(25, '#'),
        std::string(12, '#') + "." + std::string(12, '#'),
        "a" + std::string(25, '#'),
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture);
        try {
            layoutPicture(picture, 1.0f);
            // Reached only when the call returns. The try block is used in place of EXPECT_THROW
            // because the kind of the fault is checked too.
            ADD_FAILURE() << "no fault";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.kind(), FaultKind::illegalFunctionCall);
        }
    }
    EXPECT_THROW(layoutPicture("###", HUGE_VAL), Fault);
}

// The exact decimal digits of a magnitude (enough of them to judge rounding near digit 16).
struct ExactDigits {
    // The first digit has the weight 10 to the exponent and no point is stored: 1234.5 is held as
    // 12345000... with exponent 3.
    std::string digits;
    int exponent = 0;  // of the first digit
};

ExactDigits exactDigits(double magnitude) {
    char buffer[80];
    // Gives one digit, the point, 40 digits and the exponent, so index 1 is skipped and the rest
    // starts at index 2. A minus sign would shift all of this, which is why callers pass the
    // absolute value.
    std::snprintf(buffer, sizeof buffer, "%.40e", magnitude);
    ExactDigits exact;
    exact.digits = std::string(1, buffer[0]) + std::string(buffer + 2, 40);
    exact.exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    return exact;
}

// Rounding the exact value and rounding its 16-digit expansion can differ only when the digits
// from the rounding position to digit 16 read 4999..9 or 5000..0; and beyond 16 kept digits
// the layouts show zeros where the library shows the exact digits.
bool roundingMayDiffer(const ExactDigits& exact, int keep) {
    // A negative count means the value is less than a tenth of the last place shown, so both
    // methods give zero.
    if (keep < 0) return false;
    if (keep >= 16) return true;
    // Example with 14 digits kept: the window is digits 15 and 16. If it reads 49 and more nines
    // follow, the 16-digit expansion turns it into 50 and rounds up, while the exact value rounds
    // down. The window 50 covers exact halves, where the library may round to even.
    const std::string window = exact.digits.substr(static_cast<std::size_t>(keep), 16 - keep);
    const std::size_t rest = window.size() - 1;
    return window == std::string("4").append(rest, '9') ||
           window == std::string("5").append(rest, '0');
}

std::string exponentText(char letter, int exponent) {
    char buffer[16];
    // The sign is written on its own, so the number has to be passed without one. Two digits are
    // the minimum: 5 gives +05 and 100 gives +100.
    std::snprintf(buffer, sizeof buffer, "%c%c%02d", letter, exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    return buffer;
}

// The layout built from the library's correctly rounded "%f" and "%e" conversions.
std::string referenceLayout(double value, char letter, int k, int d, bool point) {
    const double magnitude = std::fabs(value);
    const bool negative = value < 0;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", d, magnitude);
    std::string fixed = buffer;
    std::string integer = fixed.substr(0, fixed.find('.'));
    // A lone 0 before the point claims no place. It is put back below only when a place is left
    // over, which is how -0.25 in "#.#" comes out as -.3.
    if (integer == "0") integer.clear();
    const std::string fraction = d > 0 ? fixed.substr(fixed.find('.') + 1) : "";
    const std::string body = integer + (point ? "." + fraction : "");
    const int needed = static_cast<int>(integer.size()) + (negative ? 1 : 0);
    const std::string sign = negative ? "-" : "";
    if (needed <= k) {
        const std::string zero = integer.empty() && needed < k ? "0" : "";
        const std::string text = sign + zero + body;
        // The width cannot be smaller than the text: sign, zero and integer digits take at most k
        // places here, and the point with its decimals is counted in both.
        const std::size_t width = static_cast<std::size_t>(k + (point ? d + 1 : 0));
        return std::string(width - text.size(), ' ') + text;
    }
    if (needed - k <= 4) return "%" + sign + body;
    // One place goes to the sign. When that would leave no digit at all, as for a single "#", one
    // digit is kept.
    const int before = k - 1 + d == 0 ? 1 : k - 1;
    const int significant = before + d;
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, magnitude);
    std::string digits = std::string(1, buffer[0]);
    if (significant > 1)
        digits += std::string(buffer + 2, static_cast<std::size_t>(significant - 1));
    // Read from the rounded text, so a carry is already included. For 123456789 in "###.##" the
    // library gives 1.235e+08; two digits go before the point, making 12.35, and the exponent
    // becomes 8 + 1 - 2 = 7.
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    std::string text = "%" + std::string(negative ? "-" : " ") + digits.substr(0, before);
    if (point) text += "." + digits.substr(static_cast<std::size_t>(before));
    return text + exponentText(letter, exponent + 1 - before);
}

TEST(LayoutPicture, AgreesWithLibraryConversions) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    // Starts at 1 because referenceLayout would otherwise work with minus one digit before the
    // point; fields such as ".##" are covered by the tables.
    std::uniform_int_distribution<int> before(1, 9);
    std::uniform_int_distribution<int> decimals(0, 5);
    // Spreads the values evenly over the powers of ten, so small values, fitting ones and both
    // overflow forms all turn up.
    std::uniform_real_distribution<double> logMagnitude(-7, 13);
    int compared = 0;
    for (int i = 0; i < 40000; ++i) {
        const int k = before(random);
        const int d = decimals(random);
        const bool point = d > 0 || random() % 2;
        std::string picture(static_cast<std::size_t>(k), '#');
        if (point) picture.append(".").append(static_cast<std::size_t>(d), '#');
        double value = std::pow(10.0, logMagnitude(random)) * (random() % 2 ? -1 : 1);
        const bool single = random() % 2;
        // Narrowed before the digits are taken, so the reference starts from the very value the
        // float holds.
        if (single) value = static_cast<float>(value);
        const ExactDigits exact = exactDigits(std::fabs(value));
        const int significant = k - 1 + d == 0 ? 1 : k - 1 + d;
        // The value may be rounded at either of two positions, the last decimal of the fixed form
        // or the last digit of the exponent form. Both are tested because the form is not known
        // yet. For 123.4 with two decimals the first is 2 + 1 + 2 = 5 digits.
        if (roundingMayDiffer(exact, exact.exponent + 1 + d) ||
            roundingMayDiffer(exact, significant)) {
            continue;
        }
        ++compared;
        const Number number = single ? Number{static_cast<float>(value)} : Number{value};
        SCOPED_TRACE(picture + " " + exact.digits + "e" + std::to_string(exact.exponent));
        ASSERT_EQ(layoutPicture(picture, number),
                  referenceLayout(value, single ? 'E' : 'D', k, d, point));
    }
    // Guards against a filter that skips so much that the test passes without comparing anything.
    EXPECT_GT(compared, 30000);
}

// formatFree of a 32-bit real reads back as the value rounded to 7 digits; of a 64-bit real, as
// its 16-digit expansion.
TEST(FormatFree, ReadsBackAsTheRoundedValue) {
    std::mt19937 random(11);
    for (int i = 0; i < 40000; ++i) {
        // Random bit patterns reach all exponents, including the tiniest values, which a uniform
        // range of numbers would hardly ever hit.
        std::uint32_t bits = static_cast<std::uint32_t>(random());
        float single;
        std::memcpy(&single, &bits, sizeof single);
        if (!std::isfinite(single) || single == 0) continue;
        const ExactDigits exact = exactDigits(std::fabs(single));
        if (roundingMayDiffer(exact, 7)) continue;
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(single));
        std::string text = formatFree(single);
        SCOPED_TRACE(text);
        // Compared as numbers because the texts differ in form, such as .5 against 5.000000e-01;
        // strtod skips the leading blank.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(buffer, nullptr));
        EXPECT_EQ(text[0], single < 0 ? '-' : ' ');
    }
    std::mt19937_64 wide(13);
    for (int i = 0; i < 40000; ++i) {
        const std::uint64_t bits = wide();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value) || value == 0) continue;
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.15e", value);
        std::string text = formatFree(value);
        SCOPED_TRACE(text);
        const std::size_t letter = text.find('D');
        // strtod does not know D as an exponent letter and would stop reading in front of it.
        if (letter != std::string::npos) text[letter] = 'E';
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(buffer, nullptr));
    }
}

// formatFree's shortcut for whole 32-bit reals gives the expansion's text: every whole number
// the shortcut takes, both signs, the values around its limit, and random bit patterns.
TEST(FormatFree, WholeSinglesMatchTheExpansion) {
    const auto same = [](float single) {
        return formatFree(single) == detail::formatFreeExpanded(single);
    };
    for (std::int32_t whole = 0; whole < 10000000; ++whole) {
        const float single = static_cast<float>(whole);
        if (!same(single) || !same(-single)) {
            // Reports the first mismatch and stops, since a broken shortcut could otherwise
            // produce millions of messages.
            ADD_FAILURE() << whole;
            return;
        }
    }
    // Floats between 8388608 and 16777216 are exactly 1 apart, so nextafter gives 9999999, the
    // last value below the limit, and 9999999.5f is itself stored as 10000000.
    for (float single : {-0.0f, 1e7f, -1e7f, std::nextafter(1e7f, 0.0f), 9999999.5f, 0.5f, -0.5f,
                         1e7f + 1, 16777216.0f, 3e9f, -3e9f}) {
        EXPECT_TRUE(same(single)) << single;
    }
    // The comparison above only proves that both routes agree; these two lines fix the text
    // itself.
    EXPECT_EQ(formatFree(-0.0f), " 0");
    EXPECT_EQ(formatFree(-9999999.0f), "-9999999");
    std::mt19937 random(17);
    for (int i = 0; i < 1000000; ++i) {
        const std::uint32_t bits = static_cast<std::uint32_t>(random());
        float single;
        std::memcpy(&single, &bits, sizeof single);
        if (!std::isfinite(single)) continue;
        if (!same(single)) {
            ADD_FAILURE() << bits;
            return;
        }
    }
}

}  // namespace
}  // namespace vk
