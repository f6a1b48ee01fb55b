#include "console/visible_text.hpp"

#include <array>
#include <cstddef>

namespace vk {

namespace {

void appendEscape(std::string& out, unsigned char byte) {
    constexpr std::string_view digits = "0123456789abcdef";
    const std::array<char, 4> escape = {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
    out.append(escape.data(), escape.size());
}

// The length of the well-formed UTF-8 sequence at `at` that encodes neither a control nor a
// surrogate, or 0.
std::size_t printableSequence(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead >= 0x20 && lead < 0x7F) return 1;
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool control = code >= 0x80 && code < 0xA0;
    if (overlong || control || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string visibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = printableSequence(text, at)) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            appendEscape(out, static_cast<unsigned char>(text[at]));
            ++at;
        }
    }
    return out;
}

}  // namespace vk
