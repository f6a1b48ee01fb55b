/*
 * Checks how text is read as a number. scanNumber returns the value, the position after the last
 * character it used, flags for what it met and a refusal instead of throwing; textToNumber returns
 * a plain number and throws a Fault. Tables of texts go through expectScans, which compares the
 * value, end and refusal of one scan per row. A closing test generates random decimal texts and
 * compares the scan with strtod.
 */
#include "console/number_reader.hpp"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "console/number_model.hpp"

namespace vk {
namespace {

using namespace std::string_view_literals;

// The text is a string_view so that a row can contain character 0. When a refusal is given, value
// is only a filler and is not compared.
struct ScanCase {
    const char* name;
    std::string_view text;
    double value;
    std::size_t end;
    NumberRefusal refusal = NumberRefusal::none;
};

void expectScans(const std::vector<ScanCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": '" + std::string(c.text) + "'");
        const NumberScan scan = scanNumber(c.text);
        EXPECT_EQ(scan.refusal, c.refusal);
        if (c.refusal == NumberRefusal::none) {
            EXPECT_EQ(scan.value, c.value);
        }
        EXPECT_EQ(scan.end, c.end);
        // Rows are scanned from position 0, and a scan without digits returns its start, so an end
        // of 0 means that no number was found.
        EXPECT_EQ(scan.hasDigits, c.end != 0);
    }
}

TEST(NumberReader, DecimalForms) {
    // An exponent marker belongs to the number only when digits follow, so "1E+" ends after the 1.
    // Underflow gives 0 without a refusal, and a zero stays 0 whatever its exponent. Leading zeros
    // after the point do not use up significant digits: the 1 in the last row is still read. The
    // character 0 literal is split in two because "\05" would be read as one octal escape, and its
    // sv suffix keeps the text from ending at the 0.
    expectScans({
        {"empty", "", 0, 0},
        {"blanks only", "   ", 0, 0},
        {"exponent e", "1e3", 1000, 3},
        {"exponent D", "1D-2", 0.01, 4},
        {"leading point", ".5", 0.5, 2},
        {"signed point and exponent", "-.5E+1", -5, 6},
        {"plus sign", "+7", 7, 2},
        {"leading zeros", "00012", 12, 5},
        {"trailing point", "1.", 1, 2},
        {"a second point ends the number", "1.2.3", 1.2, 3},
        {"trailing letters", "12abc", 12, 2},
        {"letters only", "abc", 0, 0},
        {"comma ends the number", "1,2", 1, 1},
        {"sign alone", "-", 0, 0},
        {"point alone", ".", 0, 0},
        {"sign and point", "-.", 0, 0},
        {"exponent marker without digits", "1E", 1, 1},
        {"exponent sign without digits", "1E+", 1, 1},
        {"exponent then letters", "1e-2x", 0.01, 4},
        {"character 0 first",
         "\0"
         "5"sv,
         0, 0},
        {"tiny value becomes 0 quietly", "1E-400", 0, 6},
        {"zero with a huge exponent", "0E99999999999999", 0, 16},
        {"many leading zeros after the point", ".0000000000000000000000001", 1e-25, 26},
    });
}

TEST(NumberReader, BlanksAreSkippedEverywhere) {
    // A blank counts as used only if the number goes on after it. "1 000" therefore ends at 5, but
    // "4 k7" ends at 1, leaving the blank with the text that follows.
    expectScans({
        {"between digits", "1 000", 1000, 5},
        {"tab between digits", "1\t2", 12, 3},
        {"between sign and digits", "- 5", -5, 3},
        {"around the point", "1 . 5", 1.5, 5},
        {"before the exponent digits", " 1E 5", 1e5, 5},
        {"around the exponent sign", "2 e - 1", 0.2, 7},
        {"trailing blanks are not consumed", "7  ", 7, 1},
        {"blank before trailing text", "4 k7", 4, 1},
    });
}

TEST(NumberReader, SignificantDigitsAndRange) {
    // Only 18 significant digits enter the value. The 22-digit row keeps 123456789012345678 and
    // lets the other four digits scale it by 10^4. In 9007199254740993.001 the final 1 is the 19th
    // digit; dropping it leaves a tie between two doubles, which goes to the even
    // 9007199254740992. A refused number still reports its full length as end.
    expectScans({
        {"digits beyond 18 count only for the point", "1234567890123456789012",
         1.23456789012345678e21, 22},
        {"19th digit does not break a tie", "9007199254740993.001", 9007199254740992.0, 20},
        {"19th digit after the point is dropped", "0.1000000000000000009", 0.1, 21},
        {"largest double", "1.7976931348623157E+308", 1.7976931348623157e308, 23},
        {"rounds down to the largest double", "1.7976931348623158E308", 1.7976931348623157e308, 22},
        {"beyond the 64-bit range", "1.7976931348623159E308", 0, 22, NumberRefusal::overflow},
        {"1E400", "1e400", 0, 5, NumberRefusal::overflow},
        {"huge exponent", "1e99999999999999999999", 0, 22, NumberRefusal::overflow},
        {"1E39 is a 64-bit value", "1E39", 1e39, 4},
        {"smallest tiny double", "4.9406564584124654E-324", 4.9406564584124654e-324, 23},
    });
}

TEST(NumberReader, HexAndOctal) {
    // The digits form a 16-bit pattern read as signed, so &H8000 is 32768 - 65536 = -32768.
    // Leading zeros do not count towards the 16 bits. A lone & means octal: &777 is 7 x 64 + 7 x 8
    // + 7 = 511. Blanks may stand before the & but not after the H.
    expectScans({
        {"&H10", "&H10", 16, 4},
        {"lower case h", "&hff", 255, 4},
        {"largest positive", "&H7FFF", 32767, 6},
        {"&H8000 is the 16-bit pattern", "&H8000", -32768, 6},
        {"&HFFFF", "&HFFFF", -1, 6},
        {"leading zeros", "&H0000010", 16, 9},
        {"above 16 bits", "&H10000", 0, 7, NumberRefusal::overflow},
        {"&O", "&O17", 15, 4},
        {"lower case o", "&o777", 511, 5},
        {"lone &", "&777", 511, 4},
        {"octal above 16 bits", "&O200000", 0, 8, NumberRefusal::overflow},
        {"octal stops at 8", "&O78", 7, 3},
        {"leading blanks", "  &H10", 16, 6},
        {"no blanks inside", "&H 10", 0, 0},
        {"no digits", "&H", 0, 0},
        {"lone & without digits", "&x", 0, 0},
        {"stops at the first non-digit", "&H1G", 1, 3},
        {"type character after hex", "&H10%", 16, 5},
    });
}

TEST(NumberReader, TypeCharacters) {
    // % and & refuse the way a number is written, not just its value: 5.% and 1E2% are whole
    // numbers yet give a type mismatch because of the point or the exponent. % also needs the
    // value to fit in 16 bits. The end of a refused scan lies after the type character. A
    // character after a blank, or after an E without digits, is not part of the number.
    expectScans({
        {"! has no effect", "5!", 5, 2},
        {"# has no effect", "5.5#", 5.5, 4},
        {"% on a whole number", "5%", 5, 2},
        {"% at the bottom of the range", "-32768%", -32768, 7},
        {"% with a point", "1.5%", 0, 4, NumberRefusal::typeMismatch},
        {"% with a bare point", "5.%", 0, 3, NumberRefusal::typeMismatch},
        {"% with an exponent", "1E2%", 0, 4, NumberRefusal::typeMismatch},
        {"% outside 16 bits", "32768%", 0, 6, NumberRefusal::typeMismatch},
        {"& on a whole number", "70000&", 70000, 6},
        {"& with a point", "2.5&", 0, 4, NumberRefusal::typeMismatch},
        {"& with an exponent", "1D3&", 0, 4, NumberRefusal::typeMismatch},
        {"only directly after the number", "5 %", 5, 1},
        {"after an exponent marker without digits", "1E%", 1, 1},
    });
}

TEST(NumberReader, StartPositionAndKinds) {
    const NumberScan inside = scanNumber("R 4k7", 1);
    EXPECT_EQ(inside.value, 4);
    // The end counts from the beginning of the text, not from the start position: the blank is at
    // 1, the 4 at 2, so the scan ends at 3.
    EXPECT_EQ(inside.end, 3u);
    const NumberScan nothing = scanNumber("R27", 3);
    EXPECT_FALSE(nothing.hasDigits);
    EXPECT_EQ(nothing.end, 3u);
    // A start beyond the end of the text is allowed and comes back unchanged.
    EXPECT_EQ(scanNumber("12", 7).end, 7u);

    const NumberScan hex = scanNumber("&HB8");
    EXPECT_TRUE(hex.hexOrOctal);
    EXPECT_FALSE(scanNumber("184").hexOrOctal);
    const NumberScan decorated = scanNumber("1.5E3#");
    EXPECT_TRUE(decorated.hasPoint);
    EXPECT_TRUE(decorated.hasExponent);
    EXPECT_EQ(decorated.typeCharacter, '#');
    EXPECT_FALSE(scanNumber("1E").hasExponent);
}

// What prompted entry does with a scan: the 32-bit store decides Overflow.
TEST(NumberReader, StoreIntoSingleItem) {
    // 1E39 fits in a double, so the scan accepts it and the throw comes from toSingle.
    EXPECT_THROW(toSingle(scanNumber("1E39").value), Fault);
    EXPECT_EQ(toSingle(scanNumber("1E-50").value), 0.0f);
    EXPECT_EQ(toSingle(scanNumber("3.4028235E38").value), 3.4028235e38f);
}

TEST(NumberReader, TextToNumber) {
    // Reading stops at the first character that does not fit and ignores the rest, so "4k7" is 4.
    // Text without a leading number gives 0, not a fault.
    const std::pair<std::string_view, double> values[] = {
        {"50m", 50},
        {".01u", 0.01},
        {"4k7", 4},
        {"1 000", 1000},
        {"abc", 0},
        {"5%", 5},
        {"", 0},
        {"\0"
         "12"sv,
         0},
        {"-2.5e-3V", -0.0025},
        {"&H10", 16},
    };
    for (const auto& [text, value] : values) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(textToNumber(text), value);
    }
    const std::pair<std::string_view, FaultKind> faults[] = {
        {"1.5%", FaultKind::typeMismatch}, {".01&", FaultKind::typeMismatch},
        {"1E5%", FaultKind::typeMismatch}, {"1e309", FaultKind::overflow},
        {"&H12345", FaultKind::overflow},
    };
    for (const auto& [text, kind] : faults) {
        SCOPED_TRACE(std::string(text));
        try {
            textToNumber(text);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "no fault";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.kind(), kind);
        }
    }
}

// Generated decimal texts of at most 18 significant digits read within one unit in the last
// place of the library's correctly rounded conversion (the wide scaling may round twice).
TEST(NumberReader, AgreesWithLibraryConversion) {
    std::mt19937_64 random(20240601);
    std::uniform_int_distribution<int> digitCount(1, 18);
    std::uniform_int_distribution<int> digit(0, 9);
    // With up to 18 digits in front, this exponent range passes both ends of the double range, so
    // overflow and underflow to 0 both occur.
    std::uniform_int_distribution<int> exponent(-330, 330);
    for (int i = 0; i < 20000; ++i) {
        const int count = digitCount(random);
        // 0 puts the point before the first digit. A value equal to count is never met in the loop
        // below, which gives a text without a point.
        const int point = std::uniform_int_distribution<int>(0, count)(random);
        std::string text = random() % 2 ? "-" : "";
        for (int d = 0; d < count; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        text += 'E';
        text += std::to_string(exponent(random));
        const double reference = std::strtod(text.c_str(), nullptr);
        SCOPED_TRACE(text);
        const NumberScan scan = scanNumber(text);
        EXPECT_EQ(scan.end, text.size());
        // strtod returns an infinity for a value that is too large, where the reader must refuse,
        // so there is no value to compare.
        if (std::isinf(reference)) {
            EXPECT_EQ(scan.refusal, NumberRefusal::overflow);
            continue;
        }
        // Fatal on purpose: after a refusal the value means nothing, and the comparison below
        // would mislead.
        ASSERT_EQ(scan.refusal, NumberRefusal::none);
        const bool close = scan.value == reference ||
                           scan.value == std::nextafter(reference, HUGE_VAL) ||
                           scan.value == std::nextafter(reference, -HUGE_VAL);
        EXPECT_TRUE(close) << scan.value << " vs " << reference;
    }
}

}  // namespace
}  // namespace vk
