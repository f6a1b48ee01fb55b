// The screens as window pixels: font cells doubled vertically in the attribute colours, blink,
// the text cursor, the text-mode pointer and the graphics screen in its shown colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/font8x8.hpp"
#include "console/pc_palette.hpp"
#include "console/text_screen.hpp"
#include "platform/window/window_render.hpp"

namespace vk {
namespace {

using Image = std::vector<std::uint32_t>;

// The casts keep the low eight bits of each shift, so alpha is ignored in comparisons.
Rgb rgbOf(std::uint32_t argb) {
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb)};
}

// The default phase is the one in which the cursor and blinking characters show, so tests without
// a phase see both.
Image textImage(const TextScreen& screen, BlinkPhase phase = {},
                std::optional<TextPosition> pointer = std::nullopt) {
    Image image(textImageWidth * textImageHeight);
    renderTextScreen(screen, phase, pointer, image);
    return image;
}

// Pixel rows of a text cell (0..15) that show the solid cursor bar instead of the glyph.
struct Bar {
    // Starting after the end makes the range empty, so by default no row counts as cursor.
    int first = 16, last = 15;  // none
};

// Whether a text cell shows the glyph of code in the PC colours foreground on background,
// each font row twice, each font column widthScale times; names the first wrong pixel.
::testing::AssertionResult cellShows(const Image& image, int columns, TextPosition at,
                                     std::uint8_t code, int foreground, int background,
                                     Bar bar = {}) {
    // 640 / 80 = 8 pixels, or 640 / 40 = 16.
    const int cellWidth = textImageWidth / columns;
    const auto& glyph = glyphRows(code);
    for (int y = 0; y < 16; ++y) {
        // Bit 0x80 is the leftmost font column. At 40 columns x = 5 gives 5 * 8 / 16 = 2, so two
        // neighbouring pixels share a font column; y / 2 does the same for the rows.
        for (int x = 0; x < cellWidth; ++x) {
            const bool lit =
                (y >= bar.first && y <= bar.last) || (glyph[y / 2] & (0x80 >> (x * 8 / cellWidth)));
            const Rgb expected = pcColor(lit ? foreground : background);
            const int px = (at.column - 1) * cellWidth + x;
            const int py = (at.row - 1) * 16 + y;
            if (!(rgbOf(image[py * textImageWidth + px]) == expected)) {
                return ::testing::AssertionFailure()
                       << "cell " << at.row << "," << at.column << " pixel " << x << "," << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Fills the first and the last cell and one inside, with a second colour pair, so that swapped
// rows and columns or a wrong offset show up.
TextScreen menuLike() {
    TextScreen screen;
    screen.setColors(15, 1);
    screen.clearScreen();
    screen.putCharacter(201);  // ╔ at 1,1
    screen.locate(3, 10);
    screen.printText("Ohm", ItemEnd::stay);
    screen.setColors(14, 4);
    screen.locate(25, 80);
    screen.putCharacter('Z');
    return screen;
}

TEST(WindowRender, EveryTextCellInItsFontAndColours) {
    const TextScreen screen = menuLike();
    const Image image = textImage(screen);
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // The low four bits are the foreground and the rest the background: 15 on 1 is 0x1F.
            // This split holds only without blinking cells, whose blink bit would be counted into
            // the background.
            const Cell cell = screen.cell({row, column});
            ASSERT_TRUE(cellShows(image, 80, {row, column}, cell.character, cell.attribute & 15,
                                  cell.attribute >> 4));
        }
    }
    // Fixed values beside the loop: the loop takes its expectations from the screen and would also
    // agree with a screen that was filled wrongly.
    EXPECT_TRUE(cellShows(image, 80, {1, 1}, 201, 15, 1));
    EXPECT_TRUE(cellShows(image, 80, {3, 11}, 'h', 15, 1));
    EXPECT_TRUE(cellShows(image, 80, {25, 80}, 'Z', 14, 4));
}

TEST(WindowRender, FortyColumnTextCellsAreTwiceAsWide) {
    TextScreen screen;
    screen.setTextWidth(40);
    screen.setColors(10, 0);
    screen.locate(2, 40);
    screen.putCharacter('W');
    const Image image = textImage(screen);
    EXPECT_TRUE(cellShows(image, 40, {2, 40}, 'W', 10, 0));
    // A cell never written keeps the starting colours, 7 on 0.
    EXPECT_TRUE(cellShows(image, 40, {2, 39}, ' ', 7, 0));
}

TEST(WindowRender, BlinkingCellsShowTheirBackgroundInTheHiddenHalf) {
    TextScreen screen;
    // Adding 16 to the foreground asks for blinking; the colour itself stays 14.
    screen.setColors(16 + 14, 4);  // blinking yellow on red
    screen.putCharacter('B');
    screen.setColors(15, 1);
    screen.putCharacter('N');
    // The phase holds characters shown first, then cursor shown.
    const Image shown = textImage(screen, {true, true});
    const Image hidden = textImage(screen, {false, true});
    EXPECT_TRUE(cellShows(shown, 80, {1, 1}, 'B', 14, 4));
    // Comparing with a blank requires the whole cell to be background.
    EXPECT_TRUE(cellShows(hidden, 80, {1, 1}, ' ', 14, 4));
    EXPECT_TRUE(cellShows(hidden, 80, {1, 2}, 'N', 15, 1));
}

TEST(WindowRender, CursorOnlyWhileShownUnderlineOrLowerHalf) {
    TextScreen screen;
    screen.setColors(15, 1);
    screen.clearScreen();
    screen.locate(17, 35);
    screen.printText("12", ItemEnd::stay);  // cursor at 17,37
    EXPECT_TRUE(cellShows(textImage(screen), 80, {17, 37}, ' ', 15, 1)) << "hidden cursor";

    screen.showCursor(CursorShape::underline);
    // Pixel rows 14 and 15 are the last font row doubled; the lower half further down is 8 to 15.
    EXPECT_TRUE(cellShows(textImage(screen), 80, {17, 37}, ' ', 15, 1, {14, 15}));
    EXPECT_TRUE(cellShows(textImage(screen, {true, false}), 80, {17, 37}, ' ', 15, 1))
        << "blinked off";
    EXPECT_TRUE(cellShows(textImage(screen), 80, {17, 36}, '2', 15, 1)) << "only its cell";

    screen.showCursor(CursorShape::lowerHalf);
    EXPECT_TRUE(cellShows(textImage(screen), 80, {17, 37}, ' ', 15, 1, {8, 15}));

    // Pending wrap: the cursor shows in the last column.
    screen.locate(5, 79);
    screen.printText("ab", ItemEnd::stay);
    // Column 81 is past the edge: the wrap waits for the next character, so the cursor has to be
    // drawn one column back, over the b.
    ASSERT_EQ(screen.cursor().column, 81);
    EXPECT_TRUE(cellShows(textImage(screen), 80, {5, 80}, 'b', 15, 1, {8, 15}));
}

TEST(WindowRender, PointerCellHasItsBaseColoursInverted) {
    TextScreen screen;
    screen.setColors(15, 1);
    screen.clearScreen();
    screen.locate(5, 10);
    screen.putCharacter('1');
    const Image image = textImage(screen, {}, TextPosition{5, 10});
    // 0x1F ^ 0x77: dark grey on brown; the bright bit stays.
    EXPECT_TRUE(cellShows(image, 80, {5, 10}, '1', 8, 6));
    // The neighbour keeps its colours, so the inversion stays within one cell.
    EXPECT_TRUE(cellShows(image, 80, {5, 11}, ' ', 15, 1));
}

TEST(WindowRender, GraphicsPixelsInTheirShownColoursWithCursor) {
    TextScreen screen;
    screen.setScreenMode(1);
    screen.setColors(1, 1);
    // Draws the top row, the left column and a short line down from 160,100. That lights 320 + 199
    // + 21 = 540 pixels, the shared corner counted once, hence the limit of 500 below.
    screen.drawString("BM0,0 R319 BM0,199 U199 BM160,100 D20");
    screen.locate(25, 40);
    screen.putCharacter('Q');
    Image image(graphicsImageWidth * graphicsImageHeight);
    renderGraphicsScreen(screen, {}, image);
    const GraphicsScreen& graphics = screen.graphics();
    int lit = 0;
    for (int y = 0; y < graphicsImageHeight; ++y) {
        for (int x = 0; x < graphicsImageWidth; ++x) {
            const int number = graphics.pixel({x, y});
            if (number != 0) ++lit;
            // Each pixel is a colour number that has to go through the current palette before it
            // can be compared.
            ASSERT_EQ(rgbOf(image[y * graphicsImageWidth + x]),
                      pcColor(graphics.shownColor(number)))
                << x << "," << y;
        }
    }
    EXPECT_GT(lit, 500);
    EXPECT_EQ(rgbOf(image[0]), pcColor(15)) << "palette 1, colour 3: white";
    // Pixel 50,50 is touched by none of the lines.
    EXPECT_EQ(rgbOf(image[50 * graphicsImageWidth + 50]), pcColor(1)) << "background blue";

    // The cursor: the bottom pixel row of its 8x8 cell in colour 3.
    screen.locate(10, 5);
    screen.showCursor(CursorShape::underline);
    renderGraphicsScreen(screen, {}, image);
    const Rgb white = pcColor(graphics.shownColor(3));
    // Column 5 covers x from 4 * 8 = 32 to 39, and the bottom of row 10 is y = 9 * 8 + 7 = 79. Row
    // 78 must still be background, so the bar is one pixel high.
    for (int x = 32; x < 40; ++x) {
        EXPECT_EQ(rgbOf(image[79 * graphicsImageWidth + x]), white) << x;
        EXPECT_EQ(rgbOf(image[78 * graphicsImageWidth + x]), pcColor(1)) << x;
    }
}

// Each half of the blink lasts 250 ms: shown from 0 to 249, hidden up to 499, then shown again.
TEST(WindowRender, BlinkPhaseAndWakeUps) {
    EXPECT_TRUE(blinkPhaseAt(0).charactersShown);
    EXPECT_TRUE(blinkPhaseAt(0).cursorShown);
    EXPECT_TRUE(blinkPhaseAt(249).charactersShown);
    EXPECT_FALSE(blinkPhaseAt(260).charactersShown);
    EXPECT_FALSE(blinkPhaseAt(260).cursorShown);
    EXPECT_TRUE(blinkPhaseAt(510).charactersShown) << "a period of half a second: 2 Hz";

    TextScreen screen;
    EXPECT_EQ(msUntilBlinkChange(screen, 100), std::nullopt) << "nothing blinks: no wake-up";
    screen.setColors(16 + 7, 0);
    // The blinking character sits in the very last cell, so a search that stops early would miss
    // it.
    screen.locate(25, 80);
    screen.putCharacter('x');
    // From 100 to the change at 250.
    EXPECT_EQ(msUntilBlinkChange(screen, 100), 150);
    screen.showCursor(CursorShape::underline);
    // From 380 to the change at 500; the time is always to the next change, whichever half is
    // running.
    EXPECT_EQ(msUntilBlinkChange(screen, 380), 120);
}

}  // namespace
}  // namespace vk
