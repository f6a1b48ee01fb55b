/*
 * Turns text into a number by moving a position through it. scanNumber sends the text to either
 * the radix or the decimal scanner, and both fill the same NumberScan with value, end position,
 * flags and refusal. The type character is looked at last, because its checks read the end, value
 * and flags set before it. Refusals are only recorded during the scan; textToNumber turns them
 * into faults.
 */
#include "console/number_reader.hpp"

#include <algorithm>
#include <cstdint>

#include "console/characters.hpp"
#include "console/number_model.hpp"

namespace vk {

namespace {

// 18 decimal digits stay below 2^64, so the mantissa cannot overflow its 64-bit integer.
constexpr int significantDigits = 18;
// Exponents are held up to this size; anything larger is far outside every range anyway.
constexpr long exponentCap = 1000000;
// The largest power of ten that a wide real holds exactly (5^27 < 2^64).
constexpr long exactPowerLimit = 27;

std::size_t skipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    return pos;
}

// Returns -1 for a character that is no digit of the base, so an "8" ends an octal number.
int digitValue(char c, int base) {
    int value = -1;
    if (isDigit(c)) value = c - '0';
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    return value < base ? value : -1;
}

// Expects exponent >= 0; for a negative one the caller divides by the positive power, since 10 is
// exact in binary and 0.1 is not.
Wide powerOfTen(long exponent) {
    if (exponent > exactPowerLimit) return wide::pow(10, exponent);
    Wide result = 1;
    for (long i = 0; i < exponent; ++i) result *= 10;
    return result;
}

// The &H / &O / & forms: a 16-bit pattern in `base`, with no blanks inside.
void scanRadix(std::string_view text, std::size_t pos, int base, NumberScan& scan) {
    std::uint32_t value = 0;
    bool tooBig = false;
    const std::size_t first = pos;
    for (int digit = 0; pos < text.size() && (digit = digitValue(text[pos], base)) >= 0; ++pos) {
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        // Cutting back to 16 bits keeps the next multiplication within 32 bits, while tooBig
        // remembers the excess and the remaining digits are still consumed.
        if (value > 0xFFFF) {
            tooBig = true;
            value &= 0xFFFF;
        }
    }
    if (pos == first) return;
    scan.hasDigits = true;
    scan.hexOrOctal = true;
    scan.end = pos;
    if (tooBig) {
        scan.refusal = NumberRefusal::overflow;
        return;
    }
    // The upper half of the patterns is negative: &HFFFF gives 65535 - 65536 = -1.
    scan.value = value >= 0x8000 ? static_cast<double>(value) - 0x10000 : value;
}

// Exponent digits after E or D, blanks skipped; consumed only when a digit follows.
void scanExponent(std::string_view text, std::size_t pos, long& exponent, NumberScan& scan) {
    pos = skipBlanks(text, pos);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        pos = skipBlanks(text, pos + 1);
    }
    // Returning before scan.end moves leaves the letter unread: "12E+" ends after "12".
    if (pos >= text.size() || !isDigit(text[pos])) return;
    long value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        // The cap keeps value * 10 + 9 within a 32-bit long however many digits follow.
        value = std::min(exponentCap, value * 10 + (text[pos] - '0'));
        scan.end = ++pos;
        pos = skipBlanks(text, pos);
    }
    scan.hasExponent = true;
    exponent += negative ? -value : value;
}

// Collects up to 18 significant digits as a whole mantissa plus a power of ten, skipping blanks
// between digits. "0.05" gives mantissa 5 and exponent -2, hence 5 / 100.
void scanDecimal(std::string_view text, std::size_t pos, NumberScan& scan) {
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        pos = skipBlanks(text, pos + 1);
    }
    std::uint64_t mantissa = 0;
    int kept = 0;
    long exponent = 0;
    bool point = false;
    std::size_t end = 0;
    for (pos = skipBlanks(text, pos); pos < text.size(); pos = skipBlanks(text, pos)) {
        const char c = text[pos];
        if (isDigit(c)) {
            scan.hasDigits = true;
            if (kept < significantDigits && (kept > 0 || c != '0')) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
                ++kept;
                if (point) --exponent;
            } else if (kept == significantDigits && !point) {
                // An integer digit past the 18th is dropped without rounding but still scales the
                // number by ten; past the point it changes nothing.
                ++exponent;
            } else if (kept == 0 && point) {
                --exponent;  // a leading zero after the point
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        end = ++pos;
    }
    // A lone sign or point counts as nothing read, so scan.end stays at the start.
    if (!scan.hasDigits) return;
    scan.end = end;
    scan.hasPoint = point;
    const std::size_t marker = skipBlanks(text, end);
    if (marker < text.size() && std::string_view("EeDd").find(text[marker]) != text.npos) {
        scanExponent(text, marker + 1, exponent, scan);
    }
    if (mantissa == 0) return;
    Wide wide = static_cast<Wide>(mantissa);
    wide = exponent >= 0 ? wide * powerOfTen(exponent) : wide / powerOfTen(-exponent);
    try {
        scan.value = toDouble(negative ? -wide : wide);
    } catch (const Fault&) {
        scan.refusal = NumberRefusal::overflow;
    }
}

// A type character directly after the number, with its refusals.
void scanTypeCharacter(std::string_view text, NumberScan& scan) {
    // No blanks are skipped here, so in "12 %" the "%" stays unread.
    if (scan.end >= text.size()) return;
    const char c = text[scan.end];
    if (c != '!' && c != '#' && c != '%' && c != '&') return;
    scan.typeCharacter = c;
    ++scan.end;
    // An earlier overflow is kept, though the type character is consumed.
    if (scan.refusal != NumberRefusal::none) return;
    const bool fraction = scan.hasPoint || scan.hasExponent;
    const bool outside16 = scan.value < -32768 || scan.value > 32767;
    // "1E2%" is refused despite being whole, because the exponent alone counts as a fraction;
    // "40000%" fails on range, while "40000&" passes.
    if ((c == '%' && (fraction || outside16)) || (c == '&' && fraction)) {
        scan.refusal = NumberRefusal::typeMismatch;
    }
}

}  // namespace

NumberScan scanNumber(std::string_view text, std::size_t start) {
    NumberScan scan;
    scan.end = start;
    if (start >= text.size()) return scan;
    const std::size_t pos = skipBlanks(text, start);
    if (pos < text.size() && text[pos] == '&') {
        const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
        if (next == 'H' || next == 'h') {
            scanRadix(text, pos + 2, 16, scan);
        } else if (next == 'O' || next == 'o') {
            scanRadix(text, pos + 2, 8, scan);
        } else {
            scanRadix(text, pos + 1, 8, scan);
        }
    } else {
        scanDecimal(text, pos, scan);
    }
    if (scan.hasDigits) scanTypeCharacter(text, scan);
    return scan;
}

// Text without a leading number gives 0, and anything after the number is ignored.
double textToNumber(std::string_view text) {
    const NumberScan scan = scanNumber(text);
    if (scan.refusal == NumberRefusal::overflow) throw Fault(FaultKind::overflow);
    if (scan.refusal == NumberRefusal::typeMismatch) throw Fault(FaultKind::typeMismatch);
    return scan.value;
}

}  // namespace vk
