#include "platform/window/window_render.hpp"

#include <algorithm>

#include "console/font8x8.hpp"
#include "console/pc_palette.hpp"
#include "console/text_screen.hpp"

namespace vk {

namespace {

constexpr int glyphSize = 8;
constexpr int textCellHeight = textImageHeight / TextScreen::rows;  // 16: each font row twice
constexpr std::uint8_t blinkBit = 0x80;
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

bool anyBlinkingCell(const TextScreen& screen) {
    if (screen.mode() != 0) return false;
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= screen.width(); ++column) {
            if (screen.cell({row, column}).attribute & blinkBit) return true;
        }
    }
    return false;
}

int msToNextHalf(std::uint64_t ms, int halfMs) {
    return halfMs - static_cast<int>(ms % static_cast<std::uint64_t>(halfMs));
}

}  // namespace

BlinkPhase blinkPhaseAt(std::uint64_t ms) {
    return {(ms / characterBlinkHalfMs) % 2 == 0, (ms / cursorBlinkHalfMs) % 2 == 0};
}

std::optional<int> msUntilBlinkChange(const TextScreen& screen, std::uint64_t ms) {
    if (screen.cursorVisible()) return msToNextHalf(ms, cursorBlinkHalfMs);
    if (anyBlinkingCell(screen)) return msToNextHalf(ms, characterBlinkHalfMs);
    return std::nullopt;
}

std::uint32_t argbOf(int pcColorIndex) {
    const Rgb c = pcColor(pcColorIndex);
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

void renderTextScreen(const TextScreen& screen, BlinkPhase phase,
                      std::optional<TextPosition> pointerCell, std::span<std::uint32_t> out) {
    const int columns = screen.width();
    const int cellWidth = textImageWidth / columns;
    const int widthScale = cellWidth / glyphSize;
    const TextPosition cursorAt = cursorCell(screen);
    const bool cursor = cursorDrawn(screen, phase);
    const CursorRows cursorSpan = cursorRows(screen.cursorShape());
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const Cell cell = screen.cell({row, column});
            std::uint8_t attribute = cell.attribute;
            if (pointerCell && *pointerCell == TextPosition{row, column}) attribute ^= pointerMask;
            const std::uint32_t foreground = argbOf(attribute & 0x0F);
            const std::uint32_t background = argbOf((attribute >> 4) & 0x07);
            const bool glyphShown = !(attribute & blinkBit) || phase.charactersShown;
            const bool cursorHere = cursor && cursorAt == TextPosition{row, column};
            const auto& glyph = glyphRows(cell.character);
            for (int y = 0; y < textCellHeight; ++y) {
                const int glyphRow = y / (textCellHeight / glyphSize);
                const bool cursorRow =
                    cursorHere && glyphRow >= cursorSpan.first && glyphRow <= cursorSpan.last;
                const std::uint8_t bits = glyphShown ? glyph[glyphRow] : 0;
                std::uint32_t* line = &out[static_cast<std::size_t>(
                    ((row - 1) * textCellHeight + y) * textImageWidth + (column - 1) * cellWidth)];
                for (int x = 0; x < cellWidth; ++x) {
                    const bool lit = cursorRow || (bits & (0x80 >> (x / widthScale)));
                    line[x] = lit ? foreground : background;
                }
            }
        }
    }
}

void renderGraphicsScreen(const TextScreen& screen, BlinkPhase phase,
                          std::span<std::uint32_t> out) {
    const GraphicsScreen& graphics = screen.graphics();
    std::uint32_t shown[4];
    for (int n = 0; n < 4; ++n) shown[n] = argbOf(graphics.shownColor(n));
    for (int y = 0; y < graphicsImageHeight; ++y) {
        for (int x = 0; x < graphicsImageWidth; ++x) {
            out[static_cast<std::size_t>(y * graphicsImageWidth + x)] =
                shown[graphics.pixel({x, y})];
        }
    }
    if (!cursorDrawn(screen, phase)) return;
    const TextPosition at = cursorCell(screen);
    const CursorRows rows = cursorRows(screen.cursorShape());
    for (int y = rows.first; y <= rows.last; ++y) {
        const int pixelY = (at.row - 1) * glyphSize + y;
        for (int x = 0; x < glyphSize; ++x) {
            out[static_cast<std::size_t>(pixelY * graphicsImageWidth + (at.column - 1) * glyphSize +
                                         x)] = shown[cursorColorNumber];
        }
    }
}

}  // namespace vk
