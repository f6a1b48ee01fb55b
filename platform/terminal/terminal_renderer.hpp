#pragma once
// What the terminal shows of the console's screen: the 80 x 25 cells centred in the terminal
// (the border black), each update sending only the cells that changed; the graphics screen as
// a pixel image or in symbols.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/text_screen.hpp"
#include "platform/terminal/terminal_frame.hpp"
#include "platform/terminal/terminal_graphics_image.hpp"
#include "platform/terminal/terminal_writer.hpp"

namespace vk {

enum class GraphicsMode { kitty, sixel, braille, blocks };

// A cell of the 80 x 25 screen, from 0.
struct ScreenCell {
    int row = 0;
    int column = 0;
    bool operator==(const ScreenCell&) const = default;
};

class TerminalRenderer {
  public:
    TerminalRenderer(TerminfoStrings strings, ColorDepth depth, GraphicsMode mode);

    GraphicsMode graphicsMode() const { return mode_; }
    // The terminal's size in cells: everything is drawn anew, centred.
    void resize(int rows, int columns);
    // The size of a cell in pixels, for pixel images; 0 when unknown.
    void setCellPixels(int width, int height);
    // The terminal no longer shows what was drawn (after a suspension): draw everything anew.
    void invalidate();
    // The terminal is smaller than 80 x 25: only a message shows.
    bool tooSmall() const { return rows_ < Frame::rows || columns_ < Frame::columns; }
    // Where the 80 x 25 screen stands on the terminal.
    int top() const { return top_; }
    int left() const { return left_; }

    // Writes what makes the terminal show the screen, the pointer's cell (on the character
    // screen) with its colours inverted. Nothing when nothing changed.
    void render(const TextScreen& screen, std::optional<ScreenCell> pointer);
    // The bytes to send to the terminal.
    std::string take() { return writer_.take(); }
    // The terminal pixels a pixel image covers.
    int imageWidth() const;
    int imageHeight() const;

  private:
    struct CursorState {
        bool visible = false;
        int row = 0;
        int column = 0;
        CursorShape shape = CursorShape::underline;
        bool operator==(const CursorState&) const = default;
    };

    void clearAll();
    void showSmallMessage();
    void putChanged(int row, const Frame& frame, bool all);
    void renderText(const TextScreen& screen, std::optional<ScreenCell> pointer, bool all);
    void renderGraphics(const TextScreen& screen, bool all);
    void sendImage();
    void placeCursor(const CursorState& cursor);
    CursorState cursorOf(const TextScreen& screen) const;

    TerminalWriter writer_;
    GraphicsMode mode_;
    int rows_ = Frame::rows;
    int columns_ = Frame::columns;
    int top_ = 0;
    int left_ = 0;
    int cellWidth_ = 0;
    int cellHeight_ = 0;

    bool all_ = true;  // the next render draws everything
    bool smallShown_ = false;
    int shownMode_ = -1;
    std::uint64_t textShown_ = 0;  // the revisions shown
    std::uint64_t graphicsShown_ = 0;
    std::optional<ScreenCell> pointerShown_;
    CursorState cursorShown_;
    Frame shown_;
    Frame frame_;
    std::unique_ptr<GraphicsImage> image_;
    std::unique_ptr<GraphicsImage> imageSent_;
};

// The choice of --graphics: a mode, or nothing for auto.
std::optional<GraphicsMode> graphicsModeNamed(std::string_view name);
std::string_view graphicsModeName(GraphicsMode mode);

}  // namespace vk
