#pragma once
// Code page 437, the PC character set, to and from Unicode.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

// The character a code shows on the PC screen (codes 1-31 and 127 as their glyphs).
char32_t cp437ToUnicode(std::uint8_t code);
// The code that shows a character, if the code page has one.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

// Appends one character as UTF-8.
void appendUtf8(std::string& out, char32_t character);
// A string of code page 437 codes as UTF-8.
std::string cp437ToUtf8(std::string_view codes);

// The length of the UTF-8 sequence that starts with `lead`, or 0 when none starts with it.
std::size_t utf8SequenceLength(unsigned char lead);
// The character one whole UTF-8 sequence (of its lead's length) encodes; nothing when it is not
// well formed: a byte that does not continue it, an overlong form, a surrogate, beyond U+10FFFF.
std::optional<char32_t> decodeUtf8(std::string_view sequence);

}  // namespace vk
