/*
 * Turns the state of the console's screen into terminal output, comparing it with what was last
 * written so that little is sent when little changes. render() decides what is due: the message
 * for a small terminal, nothing, character rows or the graphics screen; the cursor is placed last.
 * The output gathers in writer_ until take() fetches it. The flag all_ is what ties the calls
 * together: resizing, a new cell size, invalidation and a change of screen mode set it, and the
 * next full render clears it and draws without regard to the cells remembered in shown_.
 */
#include "platform/terminal/terminal_renderer.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/terminal/terminal_braille.hpp"
#include "platform/terminal/terminal_kitty.hpp"
#include "platform/terminal/terminal_sixel.hpp"
#include "platform/terminal/terminal_view.hpp"

namespace vk {

namespace {

// DECSCUSR shapes: the console's cursor blinks; the blinking is the terminal's.
constexpr int blinkingUnderline = 3;
constexpr int blinkingBlock = 1;

constexpr int borderColor = 0;      // black
constexpr int maxRewrittenGap = 4;  // cells; a cursor move costs 6 to 8 bytes
// Cell size assumed for a pixel image when the terminal does not tell it.
constexpr int assumedCellWidth = 8;
constexpr int assumedCellHeight = 16;

FrameCell blankCell(int background) {
    FrameCell cell;
    cell.background = static_cast<std::uint8_t>(background);
    return cell;
}

}  // namespace

namespace {

constexpr std::pair<std::string_view, GraphicsMode> graphicsModeNames[] = {
    {"kitty", GraphicsMode::kitty},
    {"sixel", GraphicsMode::sixel},
    {"braille", GraphicsMode::braille},
    {"blocks", GraphicsMode::blocks},
};

}  // namespace

// The match is exact, case included. The table has no entry for auto, so auto gives nullopt just
// as an unknown name does.
std::optional<GraphicsMode> graphicsModeNamed(std::string_view name) {
    for (const auto& [n, mode] : graphicsModeNames) {
        if (n == name) return mode;
    }
    return std::nullopt;
}

std::string_view graphicsModeName(GraphicsMode mode) {
    for (const auto& [n, m] : graphicsModeNames) {
        if (m == mode) return n;
    }
    return {};
}

TerminalRenderer::TerminalRenderer(TerminfoStrings strings, ColorDepth depth, GraphicsMode mode)
    : writer_(std::move(strings), depth), mode_(mode) {}

void TerminalRenderer::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    // On a terminal of 40 rows and 100 columns the screen starts at row 7, (40 - 25) / 2, and
    // column 10, (100 - 80) / 2. On one that is too small the difference is negative and 0 is
    // used.
    top_ = std::max(0, (rows - Frame::rows) / 2);
    left_ = std::max(0, (columns - Frame::columns) / 2);
    writer_.setColumns(columns);
    all_ = true;
    smallShown_ = false;  // the message tells the size
}

void TerminalRenderer::setCellPixels(int width, int height) {
    cellWidth_ = width;
    cellHeight_ = height;
    // Without this renderGraphics() would find the same revision and keep the image scaled for the
    // old cell size.
    all_ = true;
}

void TerminalRenderer::invalidate() {
    writer_.forget();
    all_ = true;
}

int TerminalRenderer::imageWidth() const {
    return Frame::columns * (cellWidth_ > 0 ? cellWidth_ : assumedCellWidth);
}

int TerminalRenderer::imageHeight() const {
    // A sixel image that reaches the terminal's last row scrolls it: then it covers 24 rows.
    const bool rowBelow = top_ + Frame::rows < rows_;
    // With 16-pixel cells the image is 25 * 16 = 400 pixels high. On a terminal of exactly 25 rows
    // no row is left below, so a sixel image gets 24 * 16 = 384; from 26 rows on it has the full
    // height again.
    const int rows = mode_ == GraphicsMode::sixel && !rowBelow ? Frame::rows - 1 : Frame::rows;
    return rows * (cellHeight_ > 0 ? cellHeight_ : assumedCellHeight);
}

// shown_ is not updated here, so the caller must write all the screen's cells afterwards, as
// render() does by passing all on.
void TerminalRenderer::clearAll() {
    if (writer_.clearTo(borderColor)) return;
    // No clearing to a colour: blanks over the border; the screen's own cells follow.
    const FrameCell blank = blankCell(borderColor);
    for (int row = 0; row < rows_; ++row) {
        const bool inside = row >= top_ && row < top_ + Frame::rows;
        // Rows above and below the screen are blanked over their whole width, the others only
        // beside it: with 100 columns, 0 to 9 here and 90 to 99 below.
        const int leftEnd = inside ? left_ : columns_;
        writer_.moveTo(row, 0);
        for (int column = 0; column < leftEnd; ++column) writer_.put(blank);
        if (!inside) continue;
        writer_.moveTo(row, left_ + Frame::columns);
        for (int column = left_ + Frame::columns; column < columns_; ++column) writer_.put(blank);
    }
}

void TerminalRenderer::showSmallMessage() {
    const std::string size = std::to_string(columns_) + " x " + std::to_string(rows_);
    // The longest form that fits.
    const std::array<std::string, 4> forms = {
        "VOLT_KIT needs 80 x 25, this terminal is " + size + ".",
        "needs 80 x 25, this terminal is " + size,
        "needs 80 x 25",
        "80 x 25",
    };
    // The shortest form is the fallback even where it does not fit. At 40 x 20 the first form has
    // 49 characters and is passed over, while the second has 39 and is taken.
    std::string message = forms.back();
    for (const std::string& form : forms) {
        if (static_cast<int>(form.size()) <= columns_) {
            message = form;
            break;
        }
    }
    writer_.setCursorVisible(false);
    if (!writer_.clearTo(borderColor)) {
        const FrameCell blank = blankCell(borderColor);
        for (int row = 0; row < rows_; ++row) {
            writer_.moveTo(row, 0);
            for (int column = 0; column < columns_; ++column) writer_.put(blank);
        }
    }
    writer_.moveTo(rows_ / 2, std::max(0, (columns_ - static_cast<int>(message.size())) / 2));
    FrameCell cell = blankCell(borderColor);
    for (const char c : message) {
        cell.glyph = static_cast<char32_t>(c);
        writer_.put(cell);
    }
}

// Relies on shown_ holding what each cell of the row was last written as. With all set that memory
// is ignored, and the row goes out as one cursor move and 80 cells.
void TerminalRenderer::putChanged(int row, const Frame& frame, bool all) {
    int next = -1;  // the column after the last one written
    for (int column = 0; column < Frame::columns; ++column) {
        const FrameCell& cell = frame.at(row, column);
        FrameCell& shown = shown_.at(row, column);
        if (!all && cell == shown) continue;
        // A few unchanged cells between two changes cost less sent again than a cursor move.
        if (next >= 0 && column - next <= maxRewrittenGap) {
            // These cells equal shown_, or they would have been written already, so shown_ needs
            // no update. After a change at column 10, next is 11: a change at column 15 resends 11
            // to 14, one at column 16 moves the cursor.
            for (int gap = next; gap < column; ++gap) writer_.put(frame.at(row, gap));
        } else {
            writer_.moveTo(top_ + row, left_ + column);
        }
        writer_.put(cell);
        shown = cell;
        next = column + 1;
    }
}

void TerminalRenderer::renderText(const TextScreen& screen, std::optional<ScreenCell> pointer,
                                  bool all) {
    for (int row = 0; row < Frame::rows; ++row) {
        // The row the pointer has left must be made again too, or its inverted cell would stay
        // behind.
        const bool pointerHere =
            (pointer && pointer->row == row) || (pointerShown_ && pointerShown_->row == row);
        // TextScreen counts its rows from 1, the frame from 0.
        if (!all && !pointerHere && screen.rowRevision(row + 1) <= textShown_) continue;
        textRow(screen, row, frame_);
        if (pointer && pointer->row == row) {
            // The text-mode pointer: the cell's colours inverted.
            FrameCell& cell = frame_.at(row, pointer->column);
            // Flips the three low bits and leaves the higher ones: 7 on 0 becomes 0 on 7, and a
            // foreground of 14 becomes 9.
            cell.foreground ^= 7;
            cell.background ^= 7;
        }
        putChanged(row, frame_, all);
    }
    // Set only after the loop, whose test needs the revision of the previous render; set earlier,
    // it would make changed rows look already shown.
    textShown_ = screen.revision();
    pointerShown_ = pointer;
}

void TerminalRenderer::renderGraphics(const TextScreen& screen, bool all) {
    const GraphicsScreen& graphics = screen.graphics();
    if (!all && graphics.revision() == graphicsShown_) return;
    graphicsShown_ = graphics.revision();
    // Made on the first graphics screen: the character screen needs neither.
    if (!image_) image_ = std::make_unique<GraphicsImage>();
    if (!imageSent_) imageSent_ = std::make_unique<GraphicsImage>();
    copyGraphics(graphics, *image_);
    const bool pixels = mode_ == GraphicsMode::kitty || mode_ == GraphicsMode::sixel;
    frame_ = pixels                           ? backdropFrame(*image_)
             : mode_ == GraphicsMode::braille ? brailleFrame(*image_)
                                              : blocksFrame(*image_);
    for (int row = 0; row < Frame::rows; ++row) putChanged(row, frame_, all);
    // The revision can move on while the picture stays the same, hence the comparison with the
    // image last sent. The image follows the cells, so that it lands on top of them.
    if (pixels && (all || !(*image_ == *imageSent_))) sendImage();
}

void TerminalRenderer::sendImage() {
    std::array<Rgb, 4> colors{};
    for (std::size_t n = 0; n < 4; ++n) colors[n] = pcColor(image_->shown[n]);
    const IndexedImage scaled = scaleImage(*image_, imageWidth(), imageHeight());
    // Both encodings draw from the cursor's position, so the move must come first.
    writer_.moveTo(top_, left_);
    if (mode_ == GraphicsMode::kitty) {
        writer_.append(encodeKitty(scaled, colors, Frame::columns, Frame::rows));
    } else {
        writer_.append(encodeSixel(scaled, colors));
    }
    *imageSent_ = *image_;
}

TerminalRenderer::CursorState TerminalRenderer::cursorOf(const TextScreen& screen) const {
    CursorState cursor;
    cursor.visible = screen.cursorVisible();
    // The other fields keep their defaults, so two hidden cursors compare equal wherever they
    // stand and cause no output.
    if (!cursor.visible) return cursor;
    const TextPosition at = screen.cursor();
    const int scale = Frame::columns / screen.width();
    cursor.row = top_ + at.row - 1;
    // On a screen 40 columns wide each column covers two cells: column 40 gives (40 - 1) * 2 = 78,
    // plus left_. A column past the width is held at the last one.
    cursor.column = left_ + (std::min(at.column, screen.width()) - 1) * scale;
    cursor.shape = screen.cursorShape();
    return cursor;
}

void TerminalRenderer::placeCursor(const CursorState& cursor) {
    if (cursor.visible) {
        writer_.moveTo(cursor.row, cursor.column);
        writer_.setCursorShape(cursor.shape == CursorShape::underline ? blinkingUnderline
                                                                      : blinkingBlock);
    }
    writer_.setCursorVisible(cursor.visible);
    cursorShown_ = cursor;
}

void TerminalRenderer::render(const TextScreen& screen, std::optional<ScreenCell> pointer) {
    if (tooSmall()) {
        if (!smallShown_) showSmallMessage();
        smallShown_ = true;
        return;
    }
    if (smallShown_) all_ = true;
    smallShown_ = false;
    const int mode = screen.mode();
    // The pointer is drawn only on the character screen; dropping it here keeps its moves from
    // mattering in graphics.
    if (mode != 0) pointer.reset();
    const CursorState cursor = cursorOf(screen);
    // Nothing changed: nothing to do.
    if (!all_ && mode == shownMode_ && cursor == cursorShown_ &&
        (mode == 0 ? screen.revision() == textShown_ && pointer == pointerShown_
                   : screen.graphics().revision() == graphicsShown_)) {
        return;
    }
    if (mode != shownMode_) {
        // Writing text over a kitty image does not remove it, so it has to be deleted explicitly.
        if (shownMode_ == 1 && mode_ == GraphicsMode::kitty) writer_.append(kittyDelete());
        all_ = true;
        shownMode_ = mode;
    }
    const bool all = std::exchange(all_, false);
    // The cursor stays hidden while cells are written.
    if (!cursor.visible || all) writer_.setCursorVisible(false);
    if (all) clearAll();
    if (mode == 0) {
        renderText(screen, pointer, all);
    } else {
        renderGraphics(screen, all);
    }
    placeCursor(cursor);
}

}  // namespace vk
