#pragma once
// How the 16 PC colours are shown on terminals of different colour depth.
#include <array>
#include <cstddef>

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

// The colour of the xterm 256-colour table (16..255, the fixed part) nearest to rgb.
int nearestIndexed(Rgb rgb);

}  // namespace vk
