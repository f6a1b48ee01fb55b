// Build-time tool: turns 8x8 PSF console fonts into the C++ glyph table of the program.
//
//   font_converter OUTPUT.cpp FONT[=cp865] ...
//
// Each code page 437 code is looked up by its Unicode character in the fonts, in the order
// given; the first font that has the character gives the glyph. A font with a Unicode table is
// searched through it; a font marked =cp865 has none and holds its 256 glyphs in the order of
// code page 865 (code page 437 but for codes 155, 157 and 175). The fonts are read as plain PSF
// files (the build unpacks Debian's compressed ones first), so the tool needs no library.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Glyph = std::array<std::uint8_t, 8>;

struct Font {
    std::vector<Glyph> glyphs;
    std::map<std::uint32_t, std::size_t> byCharacter;  // first glyph of each Unicode character
};

// The Unicode characters of code page 437, with alternatives some fonts carry instead.
struct Character {
    std::uint32_t primary;
    std::uint32_t alternative = 0;
};

const std::array<Character, 256> codePage437 = [] {
    std::array<Character, 256> table{};
    const std::uint32_t low[32] = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                   0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                   0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                   0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    const std::uint32_t high[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
        0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
        0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
        0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
        0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
        0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
        0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
        0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
        0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
        0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
        0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
    for (int code = 0; code < 32; ++code) table[code] = {low[code]};
    for (int code = 32; code < 127; ++code) table[code] = {static_cast<std::uint32_t>(code)};
    table[127] = {0x2302};
    for (int code = 128; code < 256; ++code) table[code] = {high[code - 128]};
    table[16].alternative = 0x25B6;   // black right-pointing triangle
    table[17].alternative = 0x25C0;   // black left-pointing triangle
    table[250].alternative = 0x00B7;  // middle dot for the bullet operator
    table[255].alternative = 0x0020;  // no-break space
    return table;
}();

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    return data;
}

std::uint32_t littleEndian32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) |
           (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

void readGlyphs(Font& font, const std::vector<std::uint8_t>& data, std::size_t offset,
                std::size_t count, const std::string& path) {
    if (offset + count * 8 > data.size()) throw std::runtime_error(path + ": glyphs cut short");
    font.glyphs.resize(count);
    for (std::size_t g = 0; g < count; ++g) {
        for (std::size_t r = 0; r < 8; ++r) font.glyphs[g][r] = data[offset + g * 8 + r];
    }
}

// PSF1: a 16-bit little-endian Unicode table, 0xFFFE starting sequences, 0xFFFF ending a glyph.
void readPsf1Table(Font& font, const std::vector<std::uint8_t>& data, std::size_t at) {
    for (std::size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (at + 2 > data.size()) throw std::runtime_error("Unicode table cut short");
            std::uint32_t u = data[at] | (data[at + 1] << 8);
            at += 2;
            if (u == 0xFFFF) break;
            if (u == 0xFFFE) inSequence = true;
            if (!inSequence) font.byCharacter.emplace(u, glyph);
        }
    }
}

// PSF2: UTF-8 entries, 0xFE starting sequences, 0xFF ending a glyph.
void readPsf2Table(Font& font, const std::vector<std::uint8_t>& data, std::size_t at) {
    for (std::size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (at >= data.size()) throw std::runtime_error("Unicode table cut short");
            std::uint8_t lead = data[at];
            if (lead == 0xFF) {
                ++at;
                break;
            }
            if (lead == 0xFE) {
                inSequence = true;
                ++at;
                continue;
            }
            int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
            std::uint32_t u = extra == 0 ? lead : lead & (0x3F >> extra);
            if (at + extra >= data.size()) throw std::runtime_error("Unicode table cut short");
            for (int i = 1; i <= extra; ++i) u = (u << 6) | (data[at + i] & 0x3F);
            at += extra + 1;
            if (!inSequence) font.byCharacter.emplace(u, glyph);
        }
    }
}

Font readFont(const std::string& path) {
    std::vector<std::uint8_t> data = readFile(path);
    Font font;
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
        std::uint8_t mode = data[2];
        if (data[3] != 8) throw std::runtime_error(path + ": not an 8x8 font");
        std::size_t count = (mode & 0x01) ? 512 : 256;
        readGlyphs(font, data, 4, count, path);
        if (mode & 0x06) readPsf1Table(font, data, 4 + count * 8);
    } else if (data.size() >= 32 && littleEndian32(data, 0) == 0x864AB572) {
        std::uint32_t headerSize = littleEndian32(data, 8);
        std::uint32_t flags = littleEndian32(data, 12);
        std::uint32_t count = littleEndian32(data, 16);
        std::uint32_t glyphSize = littleEndian32(data, 20);
        std::uint32_t height = littleEndian32(data, 24);
        std::uint32_t width = littleEndian32(data, 28);
        if (glyphSize != 8 || height != 8 || width != 8 || count > 65536) {
            throw std::runtime_error(path + ": not an 8x8 font");
        }
        readGlyphs(font, data, headerSize, count, path);
        if (flags & 0x01) readPsf2Table(font, data, headerSize + std::size_t{count} * 8);
    } else {
        throw std::runtime_error(path + ": not a PSF font");
    }
    return font;
}

const Glyph* find(const Font& font, std::uint32_t character) {
    auto it = font.byCharacter.find(character);
    return it == font.byCharacter.end() ? nullptr : &font.glyphs[it->second];
}

// Gives a table-less font in code page 865 order the Unicode table it implies.
void assignCodePage865(Font& font, const std::string& path) {
    if (font.glyphs.size() < 256) throw std::runtime_error(path + ": fewer than 256 glyphs");
    font.byCharacter.clear();
    for (int code = 0; code < 256; ++code) {
        std::uint32_t u = codePage437[code].primary;
        if (code == 155) u = 0x00F8;
        if (code == 157) u = 0x00D8;
        if (code == 175) u = 0x00A4;
        font.byCharacter.emplace(u, code);
    }
}

std::array<Glyph, 256> buildTable(const std::vector<Font>& fonts) {
    std::array<Glyph, 256> table{};
    for (int code = 1; code < 256; ++code) {  // code 0 stays blank
        const Character& c = codePage437[code];
        const Glyph* glyph = nullptr;
        for (const Font& font : fonts) {
            if (!glyph) glyph = find(font, c.primary);
        }
        for (const Font& font : fonts) {
            if (!glyph && c.alternative) glyph = find(font, c.alternative);
        }
        if (!glyph) throw std::runtime_error("no glyph for code " + std::to_string(code));
        table[code] = *glyph;
    }
    return table;
}

void writeSource(const std::string& path, const std::array<Glyph, 256>& table) {
    std::ofstream out(path);
    out << "// Generated at build time by tools/font_converter.cpp; do not edit.\n"
           "#include \"console/font8x8.hpp\"\n\n"
           "namespace vk {\n\nnamespace {\n\n"
           "constexpr std::array<std::array<std::uint8_t, 8>, 256> glyphs{{\n";
    char hex[8];
    for (int code = 0; code < 256; ++code) {
        out << "    {{";
        for (int r = 0; r < 8; ++r) {
            std::snprintf(hex, sizeof hex, "0x%02X", table[code][r]);
            out << hex << (r < 7 ? ", " : "");
        }
        out << "}},  // " << code << "\n";
    }
    out << "}};\n\n}  // namespace\n\n"
           "const std::array<std::uint8_t, 8>& glyphRows(std::uint8_t code) { return glyphs[code]; "
           "}\n\n"
           "}  // namespace vk\n";
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp FONT[=cp865] ...\n", argv[0]);
        return 2;
    }
    try {
        std::vector<Font> fonts;
        for (int i = 2; i < argc; ++i) {
            std::string path = argv[i];
            bool codePage865 = path.size() > 6 && path.ends_with("=cp865");
            if (codePage865) path.resize(path.size() - 6);
            fonts.push_back(readFont(path));
            if (codePage865) assignCodePage865(fonts.back(), path);
        }
        writeSource(argv[1], buildTable(fonts));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "font_converter: %s\n", e.what());
        return 1;
    }
    return 0;
}
