#pragma once
// Writes cells to the terminal with the escape sequences of its terminfo entry, keeping the
// colours, attributes and cursor position it last set, so that an update sends only what changed.
#include <array>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_colors.hpp"
#include "platform/terminal/terminal_frame.hpp"

namespace vk {

// The terminfo strings the writer uses; "" where the terminal has none.
struct TerminfoStrings {
    std::string cursorAddress;    // cup
    std::string resetAttributes;  // sgr0
    std::string foreground;       // setaf
    std::string background;       // setab
    std::string bold, reverse, blink;
    std::string hideCursor, showCursor;  // civis, cnorm
    std::string cursorShape;             // Ss, the DECSCUSR shape as its parameter
    std::string clearScreen;             // clear
    bool backColorErase = false;         // bce: clearing fills with the current background

    // The strings of the terminal that ncurses has set up.
    static TerminfoStrings current();
};

// The strings with colours set as 24-bit SGR (38;2 and 48;2), for terminals that take direct
// colour although their terminfo colour strings take palette numbers; the colour number is
// then 0xRRGGBB.
TerminfoStrings withDirectColor(TerminfoStrings strings);

class TerminalWriter {
  public:
    TerminalWriter(TerminfoStrings strings, ColorDepth depth);

    const ColorMap& colors() const { return colors_; }
    const TerminfoStrings& strings() const { return strings_; }
    // The terminal's size in cells: writing its last column leaves the cursor unknown.
    void setColumns(int columns) { columns_ = columns; }

    // Row and column from 0, on the whole terminal.
    void moveTo(int row, int column);
    // One cell at the cursor, which moves one column right.
    void put(const FrameCell& cell);
    // Clears the whole terminal in the colours of a blank PC cell with this background; false
    // when the terminal cannot clear to a colour (nothing is then written).
    bool clearTo(int pcBackground);
    void setCursorVisible(bool visible);
    void setCursorShape(int decscusr);
    // Bytes the writer does not interpret (images): the cursor position is unknown after them.
    void append(std::string_view bytes);
    // Something else wrote to the terminal: colours, attributes, cursor and its visibility
    // are unknown.
    void forget();

    // What has been written since the last take.
    std::string take();
    bool empty() const { return out_.empty(); }

  private:
    struct Pen {
        int foreground = -1;  // terminal colour numbers, -1 the terminal's default
        int background = -1;
        bool bold = false, reverse = false, blink = false;
    };

    void setPen(const FrameCell& cell);
    const std::string& colorString(bool foreground, int pc);

    TerminfoStrings strings_;
    ColorMap colors_;
    std::array<std::string, 16> foregroundStrings_{};  // by PC colour, made when first used
    std::array<std::string, 16> backgroundStrings_{};
    std::string out_;
    int columns_ = 80;

    bool penKnown_ = false;
    Pen pen_;
    bool cursorKnown_ = false;
    int row_ = 0;
    int column_ = 0;
    int cursorVisible_ = -1;  // -1 unknown
    int cursorShape_ = -1;
};

}  // namespace vk
