#pragma once
// How the 16 PC colours are shown on terminals of different colour depth.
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

// The colour of the xterm 256-colour table (16..255, the fixed part) nearest to rgb.
int nearestIndexed(Rgb rgb);

}  // namespace vk
