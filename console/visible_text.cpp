/*
 * Copies text to the output sequence by sequence, keeping printable characters whole and replacing
 * the remaining bytes with hex escapes.
 */
#include "console/visible_text.hpp"

#include <array>
#include <cstddef>
#include <optional>

#include "console/cp437.hpp"

namespace vk {

namespace {

void appendEscape(std::string& out, unsigned char byte) {
    constexpr std::string_view digits = "0123456789abcdef";
    // Byte 0x1B becomes \x1b; the array has no terminator, so append is given its length.
    const std::array<char, 4> escape = {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
    out.append(escape.data(), escape.size());
}

// The length of the well-formed UTF-8 sequence at `at` that encodes neither a control nor a
// surrogate, or 0.
std::size_t printableSequence(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead >= 0x20 && lead < 0x7F) return 1;
    const std::size_t length = utf8SequenceLength(lead);
    // The length test rejects a sequence cut off by the end of the text before it is decoded.
    if (length < 2 || text.size() - at < length) return 0;
    const std::optional<char32_t> code = decodeUtf8(text.substr(at, length));
    const bool control = code && *code >= 0x80 && *code < 0xA0;
    return code && !control ? length : 0;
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
            // Advancing one byte, not a whole sequence, keeps a valid character that follows a
            // broken lead byte.
            ++at;
        }
    }
    return out;
}

}  // namespace vk
