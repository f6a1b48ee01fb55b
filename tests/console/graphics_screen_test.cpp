#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <set>

#include "console/font8x8.hpp"
#include "console/graphics_screen.hpp"
#include "console/number_model.hpp"
#include "console/pc_palette.hpp"

namespace vk {
namespace {

// True when the 8x8 cell shows exactly the glyph of the code in colour 3 on colour 0.
bool cellShows(const GraphicsScreen& screen, TextPosition cell, std::uint8_t code) {
    const auto& rows = glyphRows(code);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            int expected = ((rows[r] >> (7 - c)) & 1) ? 3 : 0;
            PixelPosition at{(cell.column - 1) * 8 + c, (cell.row - 1) * 8 + r};
            if (screen.pixel(at) != expected) return false;
        }
    }
    return true;
}

TEST(GraphicsScreen, CharacterReplacesItsWholeCell) {
    GraphicsScreen screen;
    screen.drawString("BM0,0M39,15");  // a line through cells (1,1) to (2,5)
    screen.putCharacter({1, 1}, 'A');
    EXPECT_TRUE(cellShows(screen, {1, 1}, 'A'));
    EXPECT_EQ(screen.textAt({1, 1}), std::optional<std::uint8_t>('A'));
    EXPECT_EQ(screen.pixel({8, 0}), 0);  // the line outside the cell stays
    EXPECT_EQ(screen.pixel({38, 15}), 3);

    screen.putCharacter({25, 40}, 205);
    EXPECT_TRUE(cellShows(screen, {25, 40}, 205));
    EXPECT_EQ(screen.textAt({25, 40}), std::optional<std::uint8_t>(205));

    // Lines drawn over a cell leave its record.
    screen.drawString("BM0,4M7,4");
    EXPECT_EQ(screen.textAt({1, 1}), std::optional<std::uint8_t>('A'));
    EXPECT_EQ(screen.textAt({1, 2}), std::nullopt);
    EXPECT_EQ(screen.textAt({26, 1}), std::nullopt);
    EXPECT_EQ(screen.textAt({1, 41}), std::nullopt);
}

TEST(GraphicsScreen, ScrollMovesRowsOneToTwentyFourOnly) {
    GraphicsScreen screen;
    screen.putCharacter({1, 3}, 'x');
    screen.putCharacter({2, 5}, 'Y');
    screen.putCharacter({24, 1}, '#');
    screen.putCharacter({25, 2}, 'Z');
    screen.drawString("BM100,191M319,191");  // last pixel row of text row 24
    screen.scrollText();

    EXPECT_EQ(screen.textAt({1, 3}), std::nullopt);
    EXPECT_EQ(screen.textAt({1, 5}), std::optional<std::uint8_t>('Y'));
    EXPECT_TRUE(cellShows(screen, {1, 5}, 'Y'));
    EXPECT_EQ(screen.textAt({23, 1}), std::optional<std::uint8_t>('#'));
    EXPECT_TRUE(cellShows(screen, {23, 1}, '#'));
    EXPECT_EQ(screen.textAt({24, 1}), std::nullopt);
    EXPECT_EQ(screen.pixel({100, 183}), 3);  // the line moved up 8 pixels
    for (int x = 0; x < 320; ++x) EXPECT_EQ(screen.pixel({x, 191}), 0);
    // Row 25 stays as it was.
    EXPECT_EQ(screen.textAt({25, 2}), std::optional<std::uint8_t>('Z'));
    EXPECT_TRUE(cellShows(screen, {25, 2}, 'Z'));
}

TEST(GraphicsScreen, ClearEmptiesPixelsAndText) {
    GraphicsScreen screen;
    screen.putCharacter({3, 3}, 'Q');
    screen.drawString("BM0,0M319,199");
    screen.clear();
    EXPECT_EQ(screen.textAt({3, 3}), std::nullopt);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) ASSERT_EQ(screen.pixel({x, y}), 0);
    }
    EXPECT_EQ(screen.pen(), (PixelPosition{160, 100}));
}

TEST(GraphicsScreen, ColorsAndPalettes) {
    struct ColorCase {
        int background, palette;
        int shown[4];
    };
    const ColorCase cases[] = {
        {1, 1, {1, 3, 5, 15}},     {0, 0, {0, 2, 4, 6}},   {8, 0, {8, 10, 12, 14}},
        {15, 1, {15, 11, 13, 15}}, {17, 3, {1, 3, 5, 15}}, {255, 254, {15, 10, 12, 14}},
    };
    for (const ColorCase& c : cases) {
        GraphicsScreen screen;
        screen.setColors(c.background, c.palette);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(screen.shownColor(n), c.shown[n]) << c.background << "/" << c.palette;
        }
    }
    GraphicsScreen screen;
    screen.setColors(1, 1);
    for (auto bad : {std::pair{256, 1}, std::pair{1, 256}, std::pair{-1, 0}, std::pair{0, -1}}) {
        EXPECT_THROW(screen.setColors(bad.first, bad.second), Fault);
    }
    EXPECT_EQ(screen.background(), 1);  // a refused call changes nothing
    EXPECT_EQ(screen.palette(), 1);
}

TEST(GraphicsScreen, PcPaletteShades) {
    EXPECT_EQ(pcColor(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(pcColor(1), (Rgb{0, 0, 0xAA}));
    EXPECT_EQ(pcColor(6), (Rgb{0xAA, 0x55, 0}));  // brown, not dark yellow
    EXPECT_EQ(pcColor(7), (Rgb{0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(pcColor(14), (Rgb{0xFF, 0xFF, 0x55}));
    EXPECT_EQ(pcColor(15), (Rgb{0xFF, 0xFF, 0xFF}));
}

// Rows as text, '#' for a set pixel.
std::string picture(std::uint8_t code) {
    std::string out;
    for (std::uint8_t row : glyphRows(code)) {
        for (int c = 0; c < 8; ++c) out += ((row >> (7 - c)) & 1) ? '#' : '.';
        out += '\n';
    }
    return out;
}

TEST(GraphicsFont, BoxCharactersHaveDoubleLines) {
    // Vertical double line: two separate bars in every row.
    for (std::uint8_t row : glyphRows(186)) {
        EXPECT_EQ(std::popcount(row), 4) << picture(186);
        EXPECT_NE(row & 0x18, 0x18) << picture(186);  // a gap between the bars
    }
    // Horizontal double line: two full rows, and full rows nowhere else.
    int fullRows = 0;
    for (std::uint8_t row : glyphRows(205)) {
        if (row == 0xFF)
            ++fullRows;
        else
            EXPECT_EQ(row, 0) << picture(205);
    }
    EXPECT_EQ(fullRows, 2);
    // Corners reach the edges their lines leave by.
    auto touches = [](std::uint8_t code, bool top, bool bottom, bool left, bool right) {
        const auto& g = glyphRows(code);
        bool t = g[0] != 0, b = g[7] != 0, l = false, r = false;
        for (std::uint8_t row : g) {
            l = l || (row & 0x80);
            r = r || (row & 0x01);
        }
        return t == top && b == bottom && l == left && r == right;
    };
    EXPECT_TRUE(touches(201, false, true, false, true)) << picture(201);  // top left
    EXPECT_TRUE(touches(187, false, true, true, false)) << picture(187);  // top right
    EXPECT_TRUE(touches(200, true, false, false, true)) << picture(200);  // bottom left
    EXPECT_TRUE(touches(188, true, false, true, false)) << picture(188);  // bottom right
}

TEST(GraphicsFont, PrintableCharactersAreDistinctShapes) {
    std::set<std::string> shapes;
    for (int code = 33; code < 127; ++code) {
        std::string shape = picture(static_cast<std::uint8_t>(code));
        EXPECT_NE(shape.find('#'), std::string::npos) << code;
        shapes.insert(shape);
    }
    EXPECT_EQ(shapes.size(), 94u);
    EXPECT_EQ(picture(' ').find('#'), std::string::npos);
    EXPECT_EQ(picture(0).find('#'), std::string::npos);
    // The three codes where the PC font's own order differs: cent, yen and right guillemet.
    EXPECT_NE(picture(155), picture(0));
    EXPECT_NE(picture(157), picture(0));
    EXPECT_NE(picture(175), picture(174));
}

}  // namespace
}  // namespace vk
