#include "console/number_format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <type_traits>
#include <version>

namespace vk {

namespace {

constexpr int expansionDigits = 16;
constexpr int singlePrecision = 7;
constexpr int doublePrecision = 16;
// A field this wide or wider (the point included) is refused.
constexpr std::size_t fieldWidthLimit = 25;
// Overflow beyond this many positions switches a picture to the scientific form.
constexpr int widenedOverflowLimit = 4;

// A magnitude as 0.digits x 10^pointPosition; no leading zeros, and no digits for zero.
struct Decimal {
    std::string digits;
    int pointPosition = 0;
};

// The number as the 16-significant-digit expansion of its magnitude.
struct Magnitude {
    Decimal decimal;
    bool negative = false;
    char exponentLetter = 'E';  // "D" for 64-bit reals
};

Decimal expand(double magnitude) {
    if (magnitude == 0) return {};
    char buffer[40];
#ifdef __cpp_lib_to_chars
    // to_chars, unlike printf, ignores the locale's decimal point (the terminal sets LC_ALL).
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                       std::chars_format::scientific, expansionDigits - 1);
#else
    // Standard libraries without a floating-point to_chars (the WebAssembly build's): its C
    // library's printf is exact as well, and there the locale is always "C".
    const int length = std::snprintf(buffer, sizeof buffer, "%.*e", expansionDigits - 1, magnitude);
    const struct { const char* ptr; } written{buffer + length};
#endif
    // buffer is "d.ddddddddddddddde+XX"
    Decimal decimal;
    decimal.digits.push_back(buffer[0]);
    decimal.digits.append(buffer + 2, expansionDigits - 1);
    const char* sign = buffer + expansionDigits + 2;
    int exponent = 0;
    std::from_chars(sign + 1, written.ptr, exponent);
    decimal.pointPosition = (*sign == '-' ? -exponent : exponent) + 1;
    return decimal;
}

Magnitude magnitudeOf(const Number& value) {
    return std::visit(
        [](auto number) {
            using Kind = decltype(number);
            if constexpr (std::is_floating_point_v<Kind>) {
                if (!std::isfinite(number)) throw Fault(FaultKind::overflow);
            }
            Magnitude magnitude;
            magnitude.negative = number < 0;
            magnitude.decimal = expand(std::fabs(static_cast<double>(number)));
            if (std::is_same_v<Kind, double>) magnitude.exponentLetter = 'D';
            return magnitude;
        },
        value);
}

// Keeps the first `keep` digits, rounding up by the first dropped digit (5 to 9) with carry.
Decimal roundTo(Decimal decimal, int keep) {
    if (keep < 0) return {};
    if (keep >= static_cast<int>(decimal.digits.size())) return decimal;
    std::string& digits = decimal.digits;
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (!up) return keep == 0 ? Decimal{} : decimal;
    int i = keep - 1;
    for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) {
        digits[static_cast<std::size_t>(i)] = '0';
    }
    if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
        return decimal;
    }
    // 99..9 became 100..0: one more integer digit, the same number of digits kept.
    digits.insert(digits.begin(), '1');
    if (keep > 0) digits.pop_back();
    ++decimal.pointPosition;
    return decimal;
}

// The digit at `index` counted from the first digit; zeros outside the string.
char digitAt(const Decimal& decimal, int index) {
    if (index < 0 || index >= static_cast<int>(decimal.digits.size())) return '0';
    return decimal.digits[static_cast<std::size_t>(index)];
}

std::string exponentText(char letter, int exponent) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%c%02d", letter, exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    return buffer;
}

std::string freeReal(const Magnitude& magnitude, int precision) {
    Decimal decimal = roundTo(magnitude.decimal, precision);
    if (decimal.digits.empty()) return " 0";
    while (decimal.digits.back() == '0') decimal.digits.pop_back();
    const std::string& digits = decimal.digits;
    const int n = static_cast<int>(digits.size());
    const int q = decimal.pointPosition;
    const int e = q - n;
    std::string text(1, magnitude.negative ? '-' : ' ');
    if (e >= -precision && q <= precision) {
        if (q > 0) {
            text += digits.substr(0, static_cast<std::size_t>(std::min(q, n)));
            if (q > n) text.append(static_cast<std::size_t>(q - n), '0');
            if (n > q) {
                text += '.';
                text.append(digits, static_cast<std::size_t>(q));
            }
        } else {
            text += ".";
            text.append(static_cast<std::size_t>(-q), '0');
            text += digits;
        }
        return text;
    }
    text += digits[0];
    if (n > 1) {
        text += '.';
        text.append(digits, 1);
    }
    return text + exponentText(magnitude.exponentLetter, q - 1);
}

// The field of a picture: k "#" before an optional "." and d "#" after it.
struct Field {
    std::size_t begin = 0;
    std::size_t end = 0;
    int before = 0;
    int decimals = 0;
    bool point = false;
};

// A field starts at a "#", or at a "." directly followed by one (no positions before the point).
bool findField(std::string_view picture, std::size_t from, Field& field) {
    std::size_t begin = from;
    while (begin < picture.size() && picture[begin] != '#' &&
           !(picture[begin] == '.' && begin + 1 < picture.size() && picture[begin + 1] == '#')) {
        ++begin;
    }
    if (begin >= picture.size()) return false;
    std::size_t pos = begin;
    while (pos < picture.size() && picture[pos] == '#') ++pos;
    field.begin = begin;
    field.before = static_cast<int>(pos - begin);
    if (pos < picture.size() && picture[pos] == '.') {
        field.point = true;
        ++pos;
        const std::size_t decimalsBegin = pos;
        while (pos < picture.size() && picture[pos] == '#') ++pos;
        field.decimals = static_cast<int>(pos - decimalsBegin);
    }
    field.end = pos;
    return true;
}

// The sign, the integer digits, and the point with exactly d decimals.
std::string fixedBody(const Decimal& rounded, bool negative, const Field& field, bool zeroFirst) {
    std::string text;
    if (negative) text += '-';
    if (zeroFirst) text += '0';
    for (int i = 0; i < rounded.pointPosition; ++i) text += digitAt(rounded, i);
    if (field.point) {
        text += '.';
        for (int i = 0; i < field.decimals; ++i)
            text += digitAt(rounded, rounded.pointPosition + i);
    }
    return text;
}

std::string scientificBody(const Magnitude& magnitude, const Field& field) {
    // One position holds the sign; with no other position at all, one digit is shown anyway.
    int before = std::max(0, field.before - 1);
    if (before + field.decimals == 0) before = 1;
    const int significant = before + field.decimals;
    const Decimal rounded = roundTo(magnitude.decimal, significant);
    std::string text(1, magnitude.negative ? '-' : ' ');
    for (int i = 0; i < before; ++i) text += digitAt(rounded, i);
    if (field.point) {
        text += '.';
        for (int i = 0; i < field.decimals; ++i) text += digitAt(rounded, before + i);
    }
    return text + exponentText(magnitude.exponentLetter, rounded.pointPosition - before);
}

std::string layoutField(const Field& field, const Number& value) {
    const Magnitude magnitude = magnitudeOf(value);
    const Decimal rounded =
        roundTo(magnitude.decimal, magnitude.decimal.pointPosition + field.decimals);
    const int integerDigits = rounded.digits.empty() ? 0 : std::max(0, rounded.pointPosition);
    const int needed = integerDigits + (magnitude.negative ? 1 : 0);
    const int excess = needed - field.before;
    if (excess <= 0) {
        const bool zeroFirst = integerDigits == 0 && excess < 0;
        const int blanks = -excess - (zeroFirst ? 1 : 0);
        return std::string(static_cast<std::size_t>(blanks), ' ') +
               fixedBody(rounded, magnitude.negative, field, zeroFirst);
    }
    std::string text = "%";
    text += excess <= widenedOverflowLimit ? fixedBody(rounded, magnitude.negative, field, false)
                                           : scientificBody(magnitude, field);
    return text;
}

// A whole number with a blank where a minus sign would be.
std::string wholeText(std::int32_t whole) {
    char buffer[12] = {' '};
    const auto written = std::to_chars(buffer + (whole < 0 ? 0 : 1), std::end(buffer), whole);
    return std::string(buffer, written.ptr);
}

// Below 10^7 a whole 32-bit real has at most 7 digits, all exact, so the free format shows it
// as that whole number: no point, no exponent, no rounding.
constexpr float wholeSingleLimit = 1e7f;

}  // namespace

namespace detail {

std::string formatFreeExpanded(const Number& value) {
    const int precision = std::holds_alternative<float>(value) ? singlePrecision : doublePrecision;
    return freeReal(magnitudeOf(value), precision);
}

}  // namespace detail

std::string formatFree(const Number& value) {
    if (const auto* whole = std::get_if<std::int16_t>(&value)) {
        return wholeText(*whole);
    }
    if (const auto* whole = std::get_if<std::int32_t>(&value)) {
        return wholeText(*whole);
    }
    if (const auto* single = std::get_if<float>(&value)) {
        // -0 becomes 0 and shows as " 0", as the expansion shows it.
        if (std::fabs(*single) < wholeSingleLimit && *single == std::trunc(*single)) {
            return wholeText(static_cast<std::int32_t>(*single));
        }
    }
    return detail::formatFreeExpanded(value);
}

std::string layoutPicture(std::string_view picture, const Number& value) {
    Field field;
    if (picture.empty() || !findField(picture, 0, field)) {
        throw Fault(FaultKind::illegalFunctionCall);
    }
    if (field.end - field.begin >= fieldWidthLimit) throw Fault(FaultKind::illegalFunctionCall);
    // Literal text around the field is written as it stands, up to the picture's next field.
    Field next;
    const std::size_t tail = findField(picture, field.end, next) ? next.begin : picture.size();
    std::string text(picture.substr(0, field.begin));
    text += layoutField(field, value);
    text += picture.substr(field.end, tail - field.end);
    return text;
}

}  // namespace vk

namespace vk {

std::string formatFreeBare(const Number& value) {
    std::string text = formatFree(value);
    if (text.starts_with(' ')) text.erase(0, 1);
    return text;
}

}  // namespace vk
