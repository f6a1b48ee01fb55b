// What the terminal is sent: changed cells, colours by terminal depth, braille and sixel
// pictures of the graphics screen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/terminal/terminal_braille.hpp"
#include "platform/terminal/terminal_colors.hpp"
#include "platform/terminal/terminal_frame.hpp"
#include "platform/terminal/terminal_probe.hpp"
#include "platform/terminal/terminal_sixel.hpp"

namespace vk {
namespace {

TEST(ChangedRuns, OnlyDifferingCellsInRunsPerRow) {
    Frame before;
    Frame after = before;
    EXPECT_TRUE(changedRuns(before, after).empty());

    after.at(0, 0).glyph = U'A';
    after.at(0, 1).glyph = U'B';
    after.at(0, 3).foreground = 15;  // a colour change alone counts
    after.at(4, 79).blink = true;
    after.at(24, 0).background = 1;
    after.at(24, 1).background = 1;
    const std::vector<CellRun> expected = {{0, 0, 2}, {0, 3, 1}, {4, 79, 1}, {24, 0, 2}};
    EXPECT_EQ(changedRuns(before, after), expected);
}

TEST(ChangedRuns, WholeRowChanged) {
    Frame before;
    Frame after;
    for (int c = 0; c < Frame::columns; ++c) after.at(12, c).glyph = U'\u2550';
    EXPECT_EQ(changedRuns(before, after), (std::vector<CellRun>{{12, 0, 80}}));
    EXPECT_EQ(allRuns().size(), 25u);
}

struct ColorCase {
    const char* name;
    int foreground, background;
    ColorDepth depth;
    TerminalColors expected;
};

TEST(TerminalColors, ByDepth) {
    const ColorCase cases[] = {
        {"menu, 256 colours: white 231 on blue 19",
         15,
         1,
         ColorDepth::indexed256,
         {231, 19, false, false}},
        {"brown is not yellow in 256 colours",
         6,
         0,
         ColorDepth::indexed256,
         {130, 16, false, false}},
        {"dark grey", 8, 0, ColorDepth::indexed256, {240, 16, false, false}},
        {"menu, 16 colours: bright white on ANSI blue",
         15,
         1,
         ColorDepth::ansi16,
         {15, 4, false, false}},
        {"red and cyan swap places in ANSI order", 4, 3, ColorDepth::ansi16, {1, 6, false, false}},
        {"bright red, 16 colours", 12, 0, ColorDepth::ansi16, {9, 0, false, false}},
        {"menu, 8 colours: bold white on blue", 15, 1, ColorDepth::ansi8, {7, 4, true, false}},
        {"light cyan, 8 colours", 11, 0, ColorDepth::ansi8, {6, 0, true, false}},
        {"direct colour", 6, 1, ColorDepth::direct, {0xAA5500, 0x0000AA, false, false}},
        {"monochrome light on dark", 15, 1, ColorDepth::mono, {-1, -1, true, false}},
        {"monochrome dark on light", 0, 7, ColorDepth::mono, {-1, -1, false, true}},
    };
    for (const ColorCase& c : cases) {
        EXPECT_EQ(terminalColors(c.foreground, c.background, c.depth), c.expected) << c.name;
    }
}

TEST(TerminalColors, DepthFromTerminfo) {
    EXPECT_EQ(colorDepthFor(8, false), ColorDepth::ansi8);
    EXPECT_EQ(colorDepthFor(16, false), ColorDepth::ansi16);
    EXPECT_EQ(colorDepthFor(256, false), ColorDepth::indexed256);
    EXPECT_EQ(colorDepthFor(0x1000000, false), ColorDepth::direct);
    EXPECT_EQ(colorDepthFor(256, true), ColorDepth::direct);
    EXPECT_EQ(colorDepthFor(0, false), ColorDepth::mono);
}

GraphicsImage blueScreen() {
    GraphicsImage image;
    image.shown = {1, 11, 13, 15};  // blue background, palette 1 bright
    return image;
}

void setPixel(GraphicsImage& image, int x, int y, std::uint8_t color) {
    image.pixels[y * GraphicsImage::width + x] = color;
}

void setText(GraphicsImage& image, int row, int column, std::u32string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        image.text[row * GraphicsImage::textColumns + column + static_cast<int>(i)] = text[i];
    }
}

TEST(BrailleFrame, EveryLitPixelLightsItsDot) {
    GraphicsImage image = blueScreen();
    struct DotCase {
        int x, y;
        int row, column;
        char32_t glyph;
    };
    // Dots 1..8 of a braille cell; each dot covers 2 x 2 pixels.
    const DotCase cases[] = {
        {0, 0, 0, 0, 0x2801},       {1, 1, 0, 0, 0x2801}, {0, 2, 0, 0, 0x2802},
        {0, 4, 0, 0, 0x2804},       {1, 7, 0, 0, 0x2840}, {2, 0, 0, 0, 0x2808},
        {3, 3, 0, 0, 0x2810},       {2, 5, 0, 0, 0x2820}, {3, 6, 0, 0, 0x2880},
        {319, 199, 24, 79, 0x2880}, {4, 8, 1, 1, 0x2801},
    };
    for (const DotCase& c : cases) {
        GraphicsImage one = image;
        setPixel(one, c.x, c.y, 3);
        const Frame frame = brailleFrame(one);
        EXPECT_EQ(frame.at(c.row, c.column).glyph, c.glyph) << c.x << "," << c.y;
        EXPECT_EQ(frame.at(c.row, c.column).foreground, 15);
        EXPECT_EQ(frame.at(c.row, c.column).background, 1);
    }
    const Frame empty = brailleFrame(image);
    EXPECT_EQ(empty.at(3, 3).glyph, U' ');
    EXPECT_EQ(empty.at(3, 3).background, 1);
}

TEST(BrailleFrame, ThinLinesSurviveAndTakeTheirColour) {
    GraphicsImage image = blueScreen();
    for (int x = 0; x < GraphicsImage::width; ++x) setPixel(image, x, 190, 1);  // a row in colour 1
    for (int y = 0; y < GraphicsImage::height; ++y) setPixel(image, 15, y, 2);  // a column in 2
    const Frame frame = brailleFrame(image);
    // y 190 is row 23, pixel row 6 of the cell: dots 7 and 8.
    EXPECT_EQ(frame.at(23, 0).glyph, char32_t{0x28C0});
    EXPECT_EQ(frame.at(23, 0).foreground, 11);
    // x 15 is cell column 3, right dot column: dots 4, 5, 6 and 8.
    EXPECT_EQ(frame.at(5, 3).glyph, char32_t{0x28B8});
    EXPECT_EQ(frame.at(5, 3).foreground, 13);
}

std::u32string rowText(const Frame& frame, int row, int first, int count) {
    std::u32string text;
    for (int c = first; c < first + count; ++c) text += frame.at(row, c).glyph;
    return text;
}

TEST(BrailleFrame, TextRunsStayTogetherAtTheirPlace) {
    GraphicsImage image = blueScreen();
    // Glyph pixels under the label, as a printed character leaves them.
    for (int x = 8 * 30; x < 8 * 38; ++x) setPixel(image, x, 8 * 2 + 3, 3);
    setText(image, 2, 30, U"Fo= 5033 ");
    setText(image, 2, 2, U"1K   2K");
    setText(image, 5, 29, U"Q=  3.4");
    const Frame frame = brailleFrame(image);
    // "Fo= 5033" from cell 60, the rest of its area blank, the trailing blank dropped.
    EXPECT_EQ(rowText(frame, 2, 60, 20), U"Fo= 5033            ");
    EXPECT_EQ(frame.at(2, 60).foreground, 15);
    // Three blanks split labels: each stands where it was printed; two do not.
    EXPECT_EQ(rowText(frame, 2, 4, 2), U"1K");
    EXPECT_EQ(rowText(frame, 2, 14, 2), U"2K");
    EXPECT_EQ(rowText(frame, 5, 58, 7), U"Q=  3.4");
}

// Decodes the sixel data that encodeSixel writes back into colour numbers.
struct DecodedSixel {
    int width = 0, height = 0;
    std::map<int, std::string> registers;
    std::vector<std::vector<int>> pixels;
};

DecodedSixel decodeSixel(const std::string& data) {
    DecodedSixel out;
    const std::string start = "\033P0;1;0q\"1;1;";
    EXPECT_EQ(data.rfind(start, 0), 0u);
    EXPECT_EQ(data.substr(data.size() - 2), "\033\\");
    std::size_t i = start.size();
    auto number = [&] {
        int n = 0;
        while (i < data.size() && std::isdigit(static_cast<unsigned char>(data[i]))) {
            n = n * 10 + (data[i++] - '0');
        }
        return n;
    };
    out.width = number();
    ++i;
    out.height = number();
    out.pixels.assign(static_cast<std::size_t>(out.height), std::vector<int>(out.width, -1));
    int color = 0, x = 0, band = 0;
    while (i < data.size() - 2) {
        const char c = data[i];
        if (c == '#') {
            ++i;
            color = number();
            if (data[i] == ';') {
                const std::size_t end = data.find_first_of("#$-", i + 1);
                out.registers[color] = data.substr(i + 1, end - i - 1);
                i = end;
            }
            continue;
        }
        ++i;
        if (c == '$') {
            x = 0;
        } else if (c == '-') {
            x = 0;
            ++band;
        } else {
            int repeat = 1;
            char sixel = c;
            if (c == '!') {
                repeat = number();
                sixel = data[i++];
            }
            for (int r = 0; r < repeat; ++r, ++x) {
                for (int bit = 0; bit < 6; ++bit) {
                    if (((sixel - '?') >> bit) & 1) {
                        const int y = band * 6 + bit;
                        EXPECT_LT(y, out.height);
                        EXPECT_LT(x, out.width);
                        if (y < out.height && x < out.width) out.pixels[y][x] = color;
                    }
                }
            }
        }
    }
    return out;
}

TEST(Sixel, DecodesBackToTheScaledPixels) {
    GraphicsImage image = blueScreen();
    for (int x = 0; x < 320; ++x) setPixel(image, x, 190, 3);
    for (int y = 0; y < 200; ++y) setPixel(image, 15, y, 1);
    setPixel(image, 319, 0, 2);
    setPixel(image, 160, 100, 2);
    const std::array<Rgb, 4> colors = {Rgb{0, 0, 0xAA}, Rgb{0x55, 0xFF, 0xFF},
                                       Rgb{0xFF, 0x55, 0xFF}, Rgb{0xFF, 0xFF, 0xFF}};
    for (int scale : {1, 2, 3}) {
        const DecodedSixel decoded = decodeSixel(encodeSixel(image, colors, scale));
        ASSERT_EQ(decoded.width, 320 * scale);
        ASSERT_EQ(decoded.height, 200 * scale);
        EXPECT_EQ(decoded.registers.at(0), "2;0;0;67");
        EXPECT_EQ(decoded.registers.at(1), "2;33;100;100");
        EXPECT_EQ(decoded.registers.at(3), "2;100;100;100");
        int wrong = 0;
        for (int y = 0; y < decoded.height; ++y) {
            for (int x = 0; x < decoded.width; ++x) {
                if (decoded.pixels[y][x] != image.pixel(x / scale, y / scale)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

TEST(Sixel, RunsAreLengthCoded) {
    const std::string data = encodeSixel(blueScreen(), {}, 2);
    // An empty screen: per band one colour, 640 full columns.
    EXPECT_NE(data.find("#0!640~-"), std::string::npos);
    EXPECT_LT(data.size(), 2000u);
}

TEST(Sixel, ScaleFitsEightyByTwentyFourCells) {
    EXPECT_EQ(sixelScale(10, 20), 2);  // 800 x 480 pixels
    EXPECT_EQ(sixelScale(8, 16), 1);   // 640 x 384
    EXPECT_EQ(sixelScale(16, 34), 4);  // 1280 x 816
    EXPECT_EQ(sixelScale(3, 6), 0);    // 240 x 144: too small
    EXPECT_EQ(sixelScale(0, 0), 0);    // size unknown
}

TEST(Probe, PrimaryDeviceAttributes) {
    EXPECT_TRUE(answerReportsSixel("\033[?63;1;2;4;6;9;15;22c"));
    EXPECT_TRUE(answerReportsSixel("\033[?62;4c"));
    EXPECT_FALSE(answerReportsSixel("\033[?1;2c"));          // plain xterm, tmux
    EXPECT_FALSE(answerReportsSixel("\033[?64;1;2;6;14c"));  // 14 is not 4
    EXPECT_FALSE(answerReportsSixel("\033[?62;4"));          // incomplete
    EXPECT_FALSE(answerReportsSixel(""));
}

}  // namespace
}  // namespace vk
