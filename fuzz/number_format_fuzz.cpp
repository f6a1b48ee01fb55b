// Arbitrary pictures and values for the number layouts: the free format of a 32-bit real reads
// back as its 7-digit rounding, and a picture's output keeps the width rules.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/number_format.hpp"

namespace {

// The library's correctly rounded 7-digit form of a 32-bit real, or nothing where rounding its
// exact value and rounding its 16-digit expansion may differ (digits 8 to 16 read 4999..9 or
// 5000..0).
bool libraryRounding(float value, double& rounded) {
    char exact[80];
    std::snprintf(exact, sizeof exact, "%.40e", static_cast<double>(value < 0 ? -value : value));
    const std::string window = std::string(exact + 8, 9);
    if (window == "499999999" || window == "500000000") return false;
    char text[40];
    std::snprintf(text, sizeof text, "%.6e", static_cast<double>(value));
    rounded = std::strtod(text, nullptr);
    return true;
}

vk::Number numberFrom(const std::uint8_t* data, std::size_t size, std::uint8_t kind) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, std::min<std::size_t>(size, sizeof bits));
    switch (kind % 4) {
        case 0:
            return static_cast<std::int16_t>(bits);
        case 1:
            return static_cast<std::int32_t>(bits);
        case 2: {
            float value;
            const auto low = static_cast<std::uint32_t>(bits);
            std::memcpy(&value, &low, sizeof value);
            return value;
        }
        default: {
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
    }
}

bool finite(const vk::Number& number) {
    if (const auto* single = std::get_if<float>(&number)) return std::isfinite(*single);
    if (const auto* wide = std::get_if<double>(&number)) return std::isfinite(*wide);
    return true;
}

// The first field of a picture: its start and width, and the length of the literal text after
// it up to the next field.
struct FieldShape {
    std::size_t begin = std::string_view::npos;
    std::size_t width = 0;
    std::size_t tail = 0;
};

FieldShape shapeOf(std::string_view picture) {
    FieldShape shape;
    shape.begin = picture.find('#');
    const std::size_t point = picture.find(".#");
    if (point < shape.begin) shape.begin = point;
    if (shape.begin == picture.npos) return shape;
    std::size_t pos = shape.begin;
    while (pos < picture.size() && picture[pos] == '#') ++pos;
    if (pos < picture.size() && picture[pos] == '.') {
        ++pos;
        while (pos < picture.size() && picture[pos] == '#') ++pos;
    }
    shape.width = pos - shape.begin;
    const std::size_t next = std::min(picture.find('#', pos), picture.find(".#", pos));
    shape.tail = (next == picture.npos ? picture.size() : next) - pos;
    return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    const vk::Number number = numberFrom(data + 1, 8, data[0]);
    const std::string_view picture(reinterpret_cast<const char*>(data + 9), size - 9);

    std::string free;
    try {
        free = vk::formatFree(number);
    } catch (const vk::Fault& fault) {
        if (finite(number) || fault.kind() != vk::FaultKind::overflow) std::abort();
        return 0;
    }
    if (free.empty() || (free[0] != ' ' && free[0] != '-')) std::abort();
    if (const auto* single = std::get_if<float>(&number)) {
        double rounded = 0;
        if (*single != 0 && libraryRounding(*single, rounded) &&
            std::strtod(free.c_str(), nullptr) != rounded) {
            std::abort();
        }
    }

    const FieldShape shape = shapeOf(picture);
    try {
        const std::string laid = vk::layoutPicture(picture, number);
        if (shape.begin == picture.npos || shape.width >= 25) std::abort();
        if (laid.compare(0, shape.begin, picture.substr(0, shape.begin)) != 0) std::abort();
        const std::size_t fieldText = laid.size() - shape.begin - shape.tail;
        const bool widened = laid[shape.begin] == '%';
        // A number that fits fills exactly the field; one that does not is marked with "%".
        if (!widened && fieldText != shape.width) std::abort();
        if (widened && fieldText <= shape.width) std::abort();
    } catch (const vk::Fault& fault) {
        const bool badPicture = shape.begin == picture.npos || shape.width >= 25;
        if (fault.kind() != vk::FaultKind::illegalFunctionCall || !badPicture) std::abort();
    }
    return 0;
}
