/*
 * Converts between the console's 8-bit codes, Unicode characters and UTF-8 bytes. Output goes from
 * code through the glyph table to a character and then to bytes; input can go the other way, with
 * decodeUtf8 checking one whole sequence and unicodeToCp437 searching the same table. Characters
 * or bytes that do not fit come back as an empty optional, or as length 0 for a lead byte.
 */
#include "console/cp437.hpp"

#include <array>

namespace vk {

namespace {

// Code 0 shows as a blank; 255 is the no-break space.
constexpr std::array<char32_t, 256> glyphs = {
    // 0x00
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    // 0x10
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 0x20
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    // 0x30
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    // 0x40
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    // 0x50
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    // 0x60
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    // 0x70
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 0x80
    U'Ç',
    U'ü',
    U'é',
    U'â',
    U'ä',
    U'à',
    U'å',
    U'ç',
    U'ê',
    U'ë',
    U'è',
    U'ï',
    U'î',
    U'ì',
    U'Ä',
    U'Å',
    // 0x90
    U'É',
    U'æ',
    U'Æ',
    U'ô',
    U'ö',
    U'ò',
    U'û',
    U'ù',
    U'ÿ',
    U'Ö',
    U'Ü',
    U'¢',
    U'£',
    U'¥',
    U'₧',
    U'ƒ',
    // 0xA0
    U'á',
    U'í',
    U'ó',
    U'ú',
    U'ñ',
    U'Ñ',
    U'ª',
    U'º',
    U'¿',
    U'⌐',
    U'¬',
    U'½',
    U'¼',
    U'¡',
    U'«',
    U'»',
    // 0xB0
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'╡',
    U'╢',
    U'╖',
    U'╕',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'╜',
    U'╛',
    U'┐',
    // 0xC0
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'╞',
    U'╟',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'╧',
    // 0xD0
    U'╨',
    U'╤',
    U'╥',
    U'╙',
    U'╘',
    U'╒',
    U'╓',
    U'╫',
    U'╪',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'▌',
    U'▐',
    U'▀',
    // 0xE0
    U'α',
    U'ß',
    U'Γ',
    U'π',
    U'Σ',
    U'σ',
    U'µ',
    U'τ',
    U'Φ',
    U'Θ',
    U'Ω',
    U'δ',
    U'∞',
    U'φ',
    U'ε',
    U'∩',
    // 0xF0
    U'≡',
    U'±',
    U'≥',
    U'≤',
    U'⌠',
    U'⌡',
    U'÷',
    U'≈',
    U'°',
    U'∙',
    U'·',
    U'√',
    U'ⁿ',
    U'²',
    U'■',
    U'\u00A0',
};

// Look-alikes that people type for the Greek letters of the code page.
struct Alias {
    char32_t character;
    std::uint8_t code;
};
constexpr std::array<Alias, 3> aliases = {{
    {U'\u03B2', 0xE1},  // Greek small beta for sharp s
    {U'\u03BC', 0xE6},  // Greek small mu for the micro sign
    {U'\u2126', 0xEA},  // the ohm sign for capital omega
}};

}  // namespace

// Any 8-bit code is a valid index into the 256 entries. Codes 0 and 32 both give a blank, so the
// way back cannot tell them apart.
char32_t cp437ToUnicode(std::uint8_t code) {
    return glyphs[code];
}

std::optional<std::uint8_t> unicodeToCp437(char32_t character) {
    // NUL has no glyph of its own in the table, so the search below would not find it.
    if (character == U'\0') return 0;
    // Code 0 shares the blank's glyph; the blank itself is 32.
    for (std::size_t code = 1; code < glyphs.size(); ++code) {
        if (glyphs[code] == character) return static_cast<std::uint8_t>(code);
    }
    // Tried only after the table, so an exact glyph takes precedence over a look-alike.
    for (const Alias& alias : aliases) {
        if (alias.character == character) return alias.code;
    }
    return std::nullopt;
}

// Splits the code into groups of six bits from the low end; the first byte takes the rest and
// marks the length. U+00E9 becomes C3 A9, and U+2592 becomes E2 96 92.
void appendUtf8(std::string& out, char32_t character) {
    const auto c = static_cast<std::uint32_t>(character);
    const auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

std::string cp437ToUtf8(std::string_view codes) {
    std::string out;
    // One byte per code is only the minimum: codes whose glyphs lie outside ASCII take two or
    // three, and the string then grows.
    out.reserve(codes.size());
    for (const char c : codes) appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

// Returns 0 for bytes that cannot start a sequence: 80 to BF are continuation bytes, C0 and C1
// could only begin overlong forms, and F5 upwards would pass U+10FFFF.
std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF5) return 4;
    return 0;
}

std::optional<char32_t> decodeUtf8(std::string_view sequence) {
    const std::size_t length = sequence.size();
    // The empty test must come first, since the lead byte is read next. Requiring an exact length
    // refuses cut-off sequences and trailing bytes, and keeps the index into leadBits at 4 or
    // less.
    if (length == 0 || utf8SequenceLength(static_cast<unsigned char>(sequence[0])) != length) {
        return std::nullopt;
    }
    // Payload mask of the lead byte, indexed by sequence length; entry 0 is a filler.
    constexpr std::array<unsigned, 5> leadBits = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(sequence[0]) & leadBits[length];
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(sequence[k]);
        // Every byte after the lead must have the form 10xxxxxx.
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3Fu);
    }
    // Two-byte overlong forms are already refused by their lead byte. E0 80 AF gets this far and
    // decodes to 2F, below 800, so it is refused here; ED A0 80 gives D800, a surrogate, and is
    // refused as well.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return code;
}

}  // namespace vk
