#include "platform/raster/screen_raster.hpp"

#include <algorithm>

#include "console/font8x8.hpp"
#include "console/pc_palette.hpp"
#include "console/text_screen.hpp"

namespace vk {

namespace {

constexpr int glyphSize = 8;
constexpr int textCellHeight = textImageHeight / TextScreen::rows;  // 16: each font row twice
constexpr std::uint8_t pointerMask = 0x77;  // the text-mode pointer swaps the base colours
constexpr int cursorColorNumber = 3;

// The glyph rows (of 8) that the text cursor covers.
struct CursorRows {
    int first, last;
};

CursorRows cursorRows(CursorShape shape) {
    return shape == CursorShape::underline ? CursorRows{7, 7} : CursorRows{4, 7};
}

// The cell the cursor shows in: the pending-wrap column shows in the last column.
TextPosition cursorCell(const TextScreen& screen) {
    const TextPosition at = screen.cursor();
    return {at.row, std::min(at.column, screen.width())};
}

bool cursorDrawn(const TextScreen& screen, BlinkPhase phase) {
    return screen.cursorVisible() && phase.cursorShown;
}

}  // namespace

RgbImage rasterText(const TextScreen& screen, BlinkPhase phase,
                    std::optional<TextPosition> pointerCell) {
    RgbImage image(textImageWidth, textImageHeight);
    const int columns = screen.width();
    const int cellWidth = textImageWidth / columns;
    const int widthScale = cellWidth / glyphSize;
    const TextPosition cursorAt = cursorCell(screen);
    const bool cursor = cursorDrawn(screen, phase);
    const CursorRows cursorSpan = cursorRows(screen.cursorShape());
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            Cell cell = screen.cell({row, column});
            if (pointerCell && *pointerCell == TextPosition{row, column}) {
                cell.attribute ^= pointerMask;
            }
            const Rgb foreground = pcColor(cell.foreground());
            const Rgb background = pcColor(cell.background());
            const bool glyphShown = !cell.blinks() || phase.charactersShown;
            const bool cursorHere = cursor && cursorAt == TextPosition{row, column};
            const auto& glyph = glyphRows(cell.character);
            for (int y = 0; y < textCellHeight; ++y) {
                const int glyphRow = y / (textCellHeight / glyphSize);
                const bool cursorRow =
                    cursorHere && glyphRow >= cursorSpan.first && glyphRow <= cursorSpan.last;
                const std::uint8_t bits = glyphShown ? glyph[glyphRow] : 0;
                const int pixelY = (row - 1) * textCellHeight + y;
                for (int x = 0; x < cellWidth; ++x) {
                    const bool lit = cursorRow || (bits & (0x80 >> (x / widthScale)));
                    image.set((column - 1) * cellWidth + x, pixelY, lit ? foreground : background);
                }
            }
        }
    }
    return image;
}

RgbImage rasterGraphics(const TextScreen& screen, BlinkPhase phase) {
    RgbImage image(graphicsImageWidth, graphicsImageHeight);
    const GraphicsScreen& graphics = screen.graphics();
    Rgb shown[4];
    for (int n = 0; n < 4; ++n) shown[n] = pcColor(graphics.shownColor(n));
    for (int y = 0; y < graphicsImageHeight; ++y) {
        for (int x = 0; x < graphicsImageWidth; ++x) image.set(x, y, shown[graphics.pixel({x, y})]);
    }
    if (!cursorDrawn(screen, phase)) return image;
    const TextPosition at = cursorCell(screen);
    const CursorRows rows = cursorRows(screen.cursorShape());
    for (int y = rows.first; y <= rows.last; ++y) {
        const int pixelY = (at.row - 1) * glyphSize + y;
        for (int x = 0; x < glyphSize; ++x) {
            image.set((at.column - 1) * glyphSize + x, pixelY, shown[cursorColorNumber]);
        }
    }
    return image;
}

RgbImage rasterStill(const TextScreen& screen) {
    return screen.mode() == 0 ? rasterText(screen, stillPhase) : rasterGraphics(screen, stillPhase);
}

}  // namespace vk
