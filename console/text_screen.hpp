#pragma once
// The screen state: character screen (mode 0) or graphics screen (mode 1), cursor, colours and
// the printing operations with their wrap, scroll and fit rules.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "console/graphics_screen.hpp"
#include "console/number_model.hpp"
#include "console/screen_types.hpp"

namespace vk {

enum class ItemEnd { stay, newline };

enum class CursorShape { underline, lowerHalf };

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;  // background*16 + foreground, +128 blinking

    // PC colour 0..15.
    std::uint8_t foreground() const { return static_cast<std::uint8_t>(attribute & 0x0F); }
    // PC colour 0..7.
    std::uint8_t background() const { return static_cast<std::uint8_t>((attribute >> 4) & 0x07); }
    bool blinks() const { return (attribute & 0x80) != 0; }
};

class TextScreen {
  public:
    static constexpr int rows = 25;
    static constexpr int maxColumns = 80;

    TextScreen();

    void setScreenMode(int mode);
    void setTextWidth(int columns);
    void setColors(int first, int second);
    void clearScreen();
    void locate(int row, int column);
    void printItem(const PrintItem& item, ItemEnd end);
    void printText(std::string_view text, ItemEnd end);
    void printNumber(const Number& value, ItemEnd end);
    void printSpaces(long n);
    void printUsing(std::string_view picture, const PrintItem& item, ItemEnd end);
    void drawString(std::string_view commands);  // faults on the character screen
    // One character by the character rule (used by the line editor's echo).
    void putCharacter(std::uint8_t code);
    void lineFeed();
    // Puts the cursor anywhere, the pending-wrap column width + 1 included (the line editor
    // moves through its line with it); faults like locate outside that range.
    void placeCursor(TextPosition at);

    int mode() const { return mode_; }
    int width() const { return width_; }
    // Column is width + 1 in the pending-wrap state.
    TextPosition cursor() const { return cursor_; }
    Cell cell(TextPosition at) const;  // character screen cells
    const GraphicsScreen& graphics() const { return graphics_; }
    GraphicsScreen& graphics() { return graphics_; }

    // Text cursor shown while prompted entry waits for a key.
    bool cursorVisible() const { return cursorVisible_; }
    CursorShape cursorShape() const { return cursorShape_; }
    void showCursor(CursorShape shape);
    void hideCursor();

    // Called before every public operation, so that a user break is noticed between operations.
    void setOperationHook(std::function<void()> hook) { hook_ = std::move(hook); }

  private:
    int mode_ = 0;
    int width_ = 80;
    TextPosition cursor_{};
    int foreground_ = 7;  // 0..31, 16..31 blinking
    int background_ = 0;
    std::array<Cell, rows * maxColumns> cells_{};
    GraphicsScreen graphics_;
    bool cursorVisible_ = false;
    CursorShape cursorShape_ = CursorShape::underline;
    std::function<void()> hook_;

    void callHook() const;
    std::uint8_t attribute() const;
    void writeCharacter(std::uint8_t code);
    void writeText(std::string_view text);
    void newLine();
    void scrollViewport();
    void blankCells();
    void applyEnd(ItemEnd end);
};

}  // namespace vk
