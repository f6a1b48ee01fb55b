#pragma once
// How the 16 PC colours are shown on terminals of different colour depth.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "console/pc_palette.hpp"

namespace vk {

enum class ColorDepth { mono, ansi8, ansi16, indexed256, direct };

// From terminfo's colour count and its RGB flag.
ColorDepth colorDepthFor(int colors, bool directFlag);

// Terminal colour numbers for one cell (-1: the terminal's default) and the attributes that
// stand in for what the depth cannot show.
struct TerminalColors {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool operator==(const TerminalColors&) const = default;
};

TerminalColors terminalColors(int pcForeground, int pcBackground, ColorDepth depth);

// The terminal colours of every PC foreground and background pair, worked out once per terminal
// (the nearest-colour search runs once for each of the 16 colours, never per cell).
class ColorMap {
  public:
    explicit ColorMap(ColorDepth depth = ColorDepth::mono);
    ColorDepth depth() const { return depth_; }
    const TerminalColors& colors(int pcForeground, int pcBackground) const {
        return pairs_[static_cast<std::size_t>((pcForeground & 15) * 16 + (pcBackground & 15))];
    }

  private:
    ColorDepth depth_;
    std::array<TerminalColors, 256> pairs_{};
};

// The colours 0..15 of the terminal's palette, where it told them.
struct TerminalPalette {
    std::array<std::optional<Rgb>, 16> colors{};
    bool operator==(const TerminalPalette&) const = default;
};

// Asks the terminal for its colours 0..15, one OSC 4 query each; a terminal that knows them
// answers each as OSC 4 ; n ; rgb:R/G/B (one to four hex digits each) ended by ST or BEL.
constexpr std::string_view paletteQuery =
    "\033]4;0;?\033\\\033]4;1;?\033\\\033]4;2;?\033\\\033]4;3;?\033\\"
    "\033]4;4;?\033\\\033]4;5;?\033\\\033]4;6;?\033\\\033]4;7;?\033\\"
    "\033]4;8;?\033\\\033]4;9;?\033\\\033]4;10;?\033\\\033]4;11;?\033\\"
    "\033]4;12;?\033\\\033]4;13;?\033\\\033]4;14;?\033\\\033]4;15;?\033\\";

// Puts the colour of every palette answer found in answers into palette.
void readPaletteAnswers(std::string_view answers, TerminalPalette& palette);

// What a terminal of this depth shows for a PC colour: the colour itself in direct colour, its
// stand-in of the 256-colour table, or the palette entry standing in for it where the terminal
// told that entry; the PC colour where it did not.
Rgb shownColor(int pc, ColorDepth depth, const TerminalPalette& palette);

// The colour of the xterm 256-colour table (16..255, the fixed part) nearest to rgb.
int nearestIndexed(Rgb rgb);

}  // namespace vk
