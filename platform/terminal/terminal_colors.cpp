/*
 * Turns pairs of PC colours into what a terminal of a given colour depth can show, and works out
 * the RGB value that a PC colour then has on screen. The colour count picks a depth, and the depth
 * picks the conversion: packed RGB, the nearest entry of the 256-colour table, reordered ANSI
 * numbers, or flags alone. ColorMap works out every pair in advance for one depth. Palette answers
 * read from the terminal affect only shownColor at the 16 and 8 colour depths, not the numbers
 * chosen for output.
 */
#include "platform/terminal/terminal_colors.hpp"

#include <array>
#include <charconv>
#include <cstdlib>

namespace vk {

namespace {

// PC colour order (blue = 1, red = 4) to ANSI order (red = 1, blue = 4).
constexpr std::array<int, 8> ansiOrder = {0, 4, 2, 6, 1, 5, 3, 7};

// Ascending order matters: nearestLevel keeps the first of two equally near levels, which is then
// the lower one.
constexpr std::array<int, 6> cubeLevels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

// Takes 16 to 255 only; a smaller index would reach before the start of cubeLevels. Index 196
// gives i = 180, so levels 5, 0, 0 and the colour FF 00 00; index 232 is grey 8 and 255 is grey
// 238.
Rgb indexedColor(int index) {
    if (index >= 232) {
        const auto v = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {v, v, v};
    }
    const int i = index - 16;
    return {static_cast<std::uint8_t>(cubeLevels[i / 36]),
            static_cast<std::uint8_t>(cubeLevels[i / 6 % 6]),
            static_cast<std::uint8_t>(cubeLevels[i % 6])};
}

// The weights add up to 1000 and are not divided out, since the results are only compared with
// each other.
int luminance(Rgb c) {
    return 299 * c.r + 587 * c.g + 114 * c.b;
}

// The bright bit keeps its place while the low three bits are reordered: PC 9 becomes 4 + 8 = 12.
int ansi(int pc) {
    return ansiOrder[pc & 7] + (pc & 8);
}

int direct(Rgb c) {
    return (c.r << 16) | (c.g << 8) | c.b;
}

// One colour channel of an rgb: answer, 1 to 4 hex digits scaled to 0..255; -1 when malformed.
int channel(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return -1;
    unsigned value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Stopping before the end means a character that is not a hex digit, so "1g" is refused rather
    // than read as 1.
    if (error != std::errc() || end != digits.data() + digits.size()) return -1;
    // Scales by the largest value of that many digits, rounding to nearest: "8" gives (8 * 255 +
    // 7) / 15 = 136, and both "f" and "ffff" give 255.
    const unsigned max = (1u << (4 * digits.size())) - 1;
    return static_cast<int>((value * 255 + max / 2) / max);
}

// The colour of "rgb:R/G/B", or nothing.
std::optional<Rgb> rgbColour(std::string_view text) {
    if (text.substr(0, 4) != "rgb:") return std::nullopt;
    text.remove_prefix(4);
    std::array<int, 3> c{};
    for (std::size_t n = 0; n < 3; ++n) {
        // The third channel takes all that is left, so a further slash or trailing text makes
        // channel() refuse it.
        const std::size_t slash = n < 2 ? text.find('/') : text.size();
        if (slash == std::string_view::npos) return std::nullopt;
        c[n] = channel(text.substr(0, slash));
        if (c[n] < 0) return std::nullopt;
        text.remove_prefix(n < 2 ? slash + 1 : slash);
    }
    return Rgb{static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
               static_cast<std::uint8_t>(c[2])};
}

}  // namespace

// Picks the palette answers out of whatever else the input holds. A malformed answer is skipped
// and an unfinished one ends the search; entries without a valid answer keep their former value.
void readPaletteAnswers(std::string_view answers, TerminalPalette& palette) {
    constexpr std::string_view start = "\033]4;";
    for (std::size_t at = answers.find(start); at != std::string_view::npos;
         at = answers.find(start, at + 1)) {
        std::string_view rest = answers.substr(at + start.size());
        // An answer ends at BEL or at the ESC that begins a string terminator.
        const std::size_t end = rest.find_first_of("\007\033");
        if (end == std::string_view::npos) break;
        rest = rest.substr(0, end);
        const std::size_t semicolon = rest.find(';');
        if (semicolon == std::string_view::npos) continue;
        unsigned index = 0;
        const auto [indexEnd, error] = std::from_chars(rest.data(), rest.data() + semicolon, index);
        if (error != std::errc() || indexEnd != rest.data() + semicolon || index >= 16) continue;
        if (const std::optional<Rgb> color = rgbColour(rest.substr(semicolon + 1))) {
            palette.colors[index] = color;
        }
    }
}

Rgb shownColor(int pc, ColorDepth depth, const TerminalPalette& palette) {
    const Rgb own = pcColor(pc);
    switch (depth) {
        case ColorDepth::direct:
        case ColorDepth::mono:
            return own;
        case ColorDepth::indexed256:
            return indexedColor(nearestIndexed(own));
        case ColorDepth::ansi16:
        case ColorDepth::ansi8:
            // Bright colours show through their bright entries, as bold text shows them.
            return palette.colors[static_cast<std::size_t>(ansi(pc))].value_or(own);
    }
    return own;
}

ColorDepth colorDepthFor(int colors, bool directFlag) {
    if (directFlag || colors >= 0x1000000) return ColorDepth::direct;
    if (colors >= 256) return ColorDepth::indexed256;
    if (colors >= 16) return ColorDepth::ansi16;
    if (colors >= 8) return ColorDepth::ansi8;
    return ColorDepth::mono;
}

int nearestIndexed(Rgb rgb) {
    // In the colour cube each channel's nearest level gives the nearest colour, the lowest
    // level where two are as near, as a search in table order would; then the grey ramp, after
    // the cube in the table, wins only where it is nearer still.
    const auto nearestLevel = [](int v) {
        std::size_t best = 0;
        for (std::size_t level = 1; level < cubeLevels.size(); ++level) {
            // For 115, levels 95 and 135 are both 20 away; the strict comparison keeps 95.
            if (std::abs(cubeLevels[level] - v) < std::abs(cubeLevels[best] - v)) best = level;
        }
        return static_cast<int>(best);
    };
    const auto distance = [&rgb](Rgb c) {
        const long dr = c.r - rgb.r, dg = c.g - rgb.g, db = c.b - rgb.b;
        return dr * dr + dg * dg + db * db;
    };
    // An RGB of 170, 85, 0 takes levels 3, 1, 0 and so index 16 + 108 + 6 = 130.
    int best = 16 + 36 * nearestLevel(rgb.r) + 6 * nearestLevel(rgb.g) + nearestLevel(rgb.b);
    long bestDistance = distance(indexedColor(best));
    for (int index = 232; index < 256; ++index) {
        const long d = distance(indexedColor(index));
        // For 85, 85, 85 the cube offers index 59 (grey 95) at distance 300, but index 240 (grey
        // 88) is at 27 and wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = index;
        }
    }
    return best;
}

ColorMap::ColorMap(ColorDepth depth) : depth_(depth) {
    // Each colour's nearest entry is searched for once here, not again for every pair it appears
    // in.
    std::array<int, 16> indexed{};
    if (depth == ColorDepth::indexed256) {
        for (int pc = 0; pc < 16; ++pc)
            indexed[static_cast<std::size_t>(pc)] = nearestIndexed(pcColor(pc));
    }
    for (int foreground = 0; foreground < 16; ++foreground) {
        for (int background = 0; background < 16; ++background) {
            // The foreground selects the group of 16 and the background the place in it: 7 on 1 is
            // entry 113. Lookups must use the same order.
            TerminalColors& out = pairs_[static_cast<std::size_t>(foreground * 16 + background)];
            if (depth == ColorDepth::indexed256) {
                out = {indexed[static_cast<std::size_t>(foreground)],
                       indexed[static_cast<std::size_t>(background)], false, false};
            } else {
                out = terminalColors(foreground, background, depth);
            }
        }
    }
}

TerminalColors terminalColors(int pcForeground, int pcBackground, ColorDepth depth) {
    switch (depth) {
        case ColorDepth::direct:
            return {direct(pcColor(pcForeground)), direct(pcColor(pcBackground)), false, false};
        case ColorDepth::indexed256:
            return {nearestIndexed(pcColor(pcForeground)), nearestIndexed(pcColor(pcBackground)),
                    false, false};
        case ColorDepth::ansi16:
            return {ansi(pcForeground), ansi(pcBackground), false, false};
        case ColorDepth::ansi8:
            // Bright foregrounds through bold; backgrounds lose their bright bit.
            return {ansiOrder[pcForeground & 7], ansiOrder[pcBackground & 7], pcForeground >= 8,
                    false};
        case ColorDepth::mono:
            break;
    }
    // With no colours to give, both numbers are -1 and only the flags tell pairs apart. A lighter
    // background sets the last flag and suppresses the bright-foreground one; equal luminance does
    // not count as lighter.
    const bool lightBackground =
        luminance(pcColor(pcBackground)) > luminance(pcColor(pcForeground));
    return {-1, -1, pcForeground >= 8 && !lightBackground, lightBackground};
}

}  // namespace vk
