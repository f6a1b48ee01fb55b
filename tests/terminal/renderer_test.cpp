// What the terminal is sent: changed cells, colours by terminal depth, braille and sixel
// pictures of the graphics screen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/terminal/terminal_braille.hpp"
#include "platform/terminal/terminal_colors.hpp"
#include "platform/terminal/terminal_frame.hpp"
#include "platform/terminal/terminal_kitty.hpp"
#include "platform/terminal/terminal_probe.hpp"
#include "platform/terminal/terminal_renderer.hpp"
#include "platform/terminal/terminal_sixel.hpp"
#include "platform/terminal/terminal_view.hpp"
#include "platform/terminal/terminal_writer.hpp"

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

// The xterm 256-colour table's entry nearest to a colour, by a search of the whole table: the
// first of the nearest in table order.
int nearestBySearch(Rgb rgb) {
    const int levels[] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
    int best = 16;
    long bestDistance = -1;
    for (int index = 16; index < 256; ++index) {
        const int i = index - 16;
        const int r = index >= 232 ? 8 + 10 * (index - 232) : levels[i / 36];
        const int g = index >= 232 ? r : levels[i / 6 % 6];
        const int b = index >= 232 ? r : levels[i % 6];
        const long distance = long{r - rgb.r} * (r - rgb.r) + long{g - rgb.g} * (g - rgb.g) +
                              long{b - rgb.b} * (b - rgb.b);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

TEST(TerminalColors, NearestOfTheTableAsAWholeSearchFindsIt) {
    // Every PC colour, the greys, colours halfway between two levels (ties) and a grid.
    std::vector<Rgb> colors;
    for (int pc = 0; pc < 16; ++pc) colors.push_back(pcColor(pc));
    for (int v = 0; v < 256; v += 3)
        colors.push_back(Rgb{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)});
    for (const int tie : {0x2F, 0x73, 0x9B, 0xC3, 0xEB}) {
        colors.push_back(Rgb{std::uint8_t(tie), 0, std::uint8_t(tie)});
        colors.push_back(Rgb{std::uint8_t(tie), std::uint8_t(tie), std::uint8_t(tie)});
    }
    for (int r = 0; r < 256; r += 17) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 17) {
                colors.push_back(Rgb{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)});
            }
        }
    }
    for (const Rgb& c : colors) {
        EXPECT_EQ(nearestIndexed(c), nearestBySearch(c))
            << int(c.r) << "," << int(c.g) << "," << int(c.b);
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

GraphicsImage markedScreen() {
    GraphicsImage image = blueScreen();
    for (int x = 0; x < 320; ++x) setPixel(image, x, 190, 3);
    for (int y = 0; y < 200; ++y) setPixel(image, 15, y, 1);
    setPixel(image, 319, 0, 2);
    setPixel(image, 160, 100, 2);
    setPixel(image, 0, 199, 3);
    return image;
}

const std::array<Rgb, 4> cgaColors = {Rgb{0, 0, 0xAA}, Rgb{0x55, 0xFF, 0xFF}, Rgb{0xFF, 0x55, 0xFF},
                                      Rgb{0xFF, 0xFF, 0xFF}};

// Pixels of the decoded picture that differ from rows top.. of the screen scaled to
// width x height.
int wrongPixels(const DecodedSixel& decoded, const GraphicsImage& image, int width, int height,
                int top) {
    int wrong = 0;
    for (int y = 0; y < decoded.height; ++y) {
        for (int x = 0; x < decoded.width; ++x) {
            const int expected = image.pixel(x * 320 / width, (top + y) * 200 / height);
            if (decoded.pixels[y][x] != expected) ++wrong;
        }
    }
    return wrong;
}

TEST(Sixel, DecodesBackToTheScaledPixels) {
    const GraphicsImage image = markedScreen();
    struct SizeCase {
        int width, height, top, bottom;
    };
    const SizeCase cases[] = {
        {320, 200, 0, -1},    // the screen itself
        {640, 400, 0, -1},    // whole multiples
        {800, 525, 0, -1},    // 10 x 21 pixel cells: columns and rows of two sizes
        {1600, 1050, 0, -1},  // 20 x 42
        {240, 150, 0, -1},    // smaller than the screen: some pixels drop out
        {800, 500, 20, -1},   // rows 1 to 24 of 25
        {800, 500, 0, 20},    // row 0
        {720, 475, 19, 475},
    };
    for (const SizeCase& c : cases) {
        const DecodedSixel decoded =
            decodeSixel(encodeSixel(image, cgaColors, {c.width, c.height, c.top, c.bottom}));
        const int bottom = c.bottom < 0 ? c.height : c.bottom;
        ASSERT_EQ(decoded.width, c.width);
        ASSERT_EQ(decoded.height, bottom - c.top);
        EXPECT_EQ(decoded.registers.at(0), "2;0;0;67");
        EXPECT_EQ(decoded.registers.at(1), "2;33;100;100");
        EXPECT_EQ(decoded.registers.at(3), "2;100;100;100");
        EXPECT_EQ(wrongPixels(decoded, image, c.width, c.height, c.top), 0)
            << c.width << "x" << c.height << " rows " << c.top << ".." << bottom;
    }
}

TEST(Sixel, RunsAreLengthCoded) {
    const std::string data = encodeSixel(blueScreen(), {}, {640, 400});
    // An empty screen: per band one colour, 640 full columns.
    EXPECT_NE(data.find("#0!640~-"), std::string::npos);
    EXPECT_LT(data.size(), 2000u);
}

TEST(Probe, PrimaryDeviceAttributes) {
    EXPECT_TRUE(answerReportsSixel("\033[?63;1;2;4;6;9;15;22c"));
    EXPECT_TRUE(answerReportsSixel("\033[?62;4c"));
    EXPECT_FALSE(answerReportsSixel("\033[?1;2c"));          // plain xterm, tmux
    EXPECT_FALSE(answerReportsSixel("\033[?64;1;2;6;14c"));  // 14 is not 4
    EXPECT_FALSE(answerReportsSixel("\033[?62;4"));          // incomplete
    EXPECT_FALSE(answerReportsSixel(""));
}

TEST(Probe, KittyAndCellSizeFromTheAnswers) {
    const TerminalFeatures kitty =
        featuresFromAnswers("\033_Gi=31;OK\033\\\033[6;16;8t\033[?62;22c", 25, 80);
    EXPECT_EQ(kitty, (TerminalFeatures{true, false, 8, 16, {}}));
    // The text area in pixels, divided by the cells, where the cell size is not told.
    const TerminalFeatures area = featuresFromAnswers("\033[4;500;960t\033[?63;4c", 25, 80);
    EXPECT_EQ(area, (TerminalFeatures{false, true, 12, 20, {}}));
    // An error answer to the kitty query, and no sizes.
    EXPECT_EQ(featuresFromAnswers("\033_Gi=31;ENOTSUPPORTED\033\\\033[?1;2c", 25, 80),
              TerminalFeatures{});
}

// What a character cell turns into on the terminal: colour, background and blink from its
// attribute, the character from code page 437.
TEST(TextFrame, CellAttributesBecomeColoursAndBlink) {
    struct AttributeCase {
        const char* name;
        int foreground, background;  // as setColors takes them
        std::uint8_t expectedForeground, expectedBackground;
        bool expectedBlink;
    };
    const AttributeCase cases[] = {
        {"the menu: white on blue", 15, 1, 15, 1, false},
        {"light grey on black", 7, 0, 7, 0, false},
        {"blinking yellow on blue: the blink bit is not the background's", 30, 1, 14, 1, true},
        {"blinking black on white", 16, 7, 0, 7, true},
        {"a bright background argument shows its normal form", 2, 12, 2, 4, false},
        {"blinking white on a bright background argument", 31, 9, 15, 1, true},
    };
    for (const AttributeCase& c : cases) {
        TextScreen screen;
        screen.setColors(c.foreground, c.background);
        screen.locate(3, 5);
        screen.printText("\xC9", ItemEnd::stay);  // the double-line corner
        const Frame frame = textFrame(screen);
        const FrameCell& cell = frame.at(2, 4);
        EXPECT_EQ(cell.glyph, U'\u2554') << c.name;
        EXPECT_EQ(cell.foreground, c.expectedForeground) << c.name;
        EXPECT_EQ(cell.background, c.expectedBackground) << c.name;
        EXPECT_EQ(cell.blink, c.expectedBlink) << c.name;
    }
}

TerminfoStrings xtermStrings() {
    TerminfoStrings s;
    s.cursorAddress = "\033[%i%p1%d;%p2%dH";
    s.resetAttributes = "\033[m";
    s.foreground = "\033[38;5;%p1%dm";
    s.background = "\033[48;5;%p1%dm";
    s.bold = "\033[1m";
    s.reverse = "\033[7m";
    s.blink = "\033[5m";
    s.hideCursor = "\033[?25l";
    s.showCursor = "\033[?25h";
    s.cursorShape = "\033[%p1%d q";
    return s;
}

FrameCell cellOf(char32_t glyph, int foreground, int background, bool blink = false) {
    FrameCell cell;
    cell.glyph = glyph;
    cell.foreground = static_cast<std::uint8_t>(foreground);
    cell.background = static_cast<std::uint8_t>(background);
    cell.blink = blink;
    return cell;
}

TEST(TerminalWriter, KeepsColoursAndCursorAcrossUpdates) {
    TerminalWriter writer(xtermStrings(), ColorDepth::indexed256);
    writer.moveTo(16, 36);
    writer.put(cellOf(U'1', 15, 1));
    EXPECT_EQ(writer.take(), "\033[17;37H\033[m\033[38;5;231m\033[48;5;19m1");
    // The next cell in the same colours: the character alone, the cursor already there.
    writer.moveTo(16, 37);
    writer.put(cellOf(U'2', 15, 1));
    EXPECT_EQ(writer.take(), "2");
    // A new background only; a move elsewhere.
    writer.moveTo(0, 0);
    writer.put(cellOf(U'\u2550', 15, 4));
    EXPECT_EQ(writer.take(), "\033[1;1H\033[48;5;124m\u2550");
    // Blink on, then off again: attributes go off only all together.
    writer.put(cellOf(U'x', 15, 4, true));
    writer.put(cellOf(U'y', 15, 4));
    EXPECT_EQ(writer.take(), "\033[5mx\033[m\033[38;5;231m\033[48;5;124my");
    // After something else wrote to the terminal nothing is taken as known.
    writer.forget();
    writer.moveTo(0, 2);
    writer.put(cellOf(U'z', 15, 4));
    EXPECT_EQ(writer.take(), "\033[1;3H\033[m\033[38;5;231m\033[48;5;124mz");
}

TEST(TerminalWriter, TheLastColumnLeavesTheCursorUnknown) {
    TerminalWriter writer(xtermStrings(), ColorDepth::indexed256);
    writer.moveTo(0, 79);
    writer.put(cellOf(U'a', 7, 0));
    writer.take();
    writer.moveTo(0, 80);  // where the cursor would be without the pending wrap
    EXPECT_EQ(writer.take(), "\033[1;81H");
}

// Renders and returns the bytes.
std::string renderBytes(TerminalRenderer& renderer, const TextScreen& screen,
                        std::optional<ScreenCell> pointer = std::nullopt) {
    renderer.render(screen, pointer);
    return renderer.take();
}

TextScreen menuLikeScreen() {
    TextScreen screen;
    screen.setColors(15, 1);
    screen.clearScreen();
    screen.locate(3, 14);
    screen.printText("VKIT 2.0", ItemEnd::stay);
    return screen;
}

TEST(TerminalRenderer, SendsOnlyWhatChanged) {
    TerminalRenderer renderer(xtermStrings(), ColorDepth::indexed256, GraphicsMode::braille);
    TextScreen screen = menuLikeScreen();
    EXPECT_GT(renderBytes(renderer, screen).size(), 2000u);  // every cell, once
    EXPECT_EQ(renderBytes(renderer, screen), "");            // nothing changed: nothing sent

    // An entry's cursor, then a character typed there: the character alone.
    screen.locate(17, 37);
    screen.showCursor(CursorShape::underline);
    EXPECT_EQ(renderBytes(renderer, screen), "\033[17;37H\033[3 q\033[?25h");
    screen.putCharacter('1');
    EXPECT_EQ(renderBytes(renderer, screen), "1");
    // A cell written again with what it held costs nothing.
    screen.locate(3, 14);
    screen.printText("V", ItemEnd::stay);
    screen.locate(17, 38);
    EXPECT_EQ(renderBytes(renderer, screen), "");

    // The pointer's cell inverted, and put back when it leaves.
    screen.hideCursor();
    const std::string pointed = renderBytes(renderer, screen, ScreenCell{4, 10});
    EXPECT_NE(pointed.find("\033[5;11H"), std::string::npos) << pointed;
    EXPECT_NE(pointed.find("\033[38;5;240m\033[48;5;130m "), std::string::npos) << pointed;
    const std::string left = renderBytes(renderer, screen);
    EXPECT_NE(left.find("\033[5;11H\033[38;5;231m\033[48;5;19m "), std::string::npos) << left;
}

TEST(TerminalRenderer, CentresTheScreenInALargerTerminal) {
    TerminfoStrings strings = xtermStrings();
    TerminalRenderer renderer(strings, ColorDepth::indexed256, GraphicsMode::braille);
    renderer.resize(30, 100);
    EXPECT_EQ(renderer.top(), 2);
    EXPECT_EQ(renderer.left(), 10);
    TextScreen screen = menuLikeScreen();
    const std::string bytes = renderBytes(renderer, screen);
    // The border in black; the screen's first cell at row 3, column 11.
    EXPECT_NE(bytes.find("\033[1;1H\033[m\033[38;5;248m\033[48;5;16m     "), std::string::npos);
    EXPECT_NE(bytes.find("\033[3;11H\033[38;5;231m\033[48;5;19m "), std::string::npos);
    EXPECT_EQ(bytes.find("\033[3;1H\033[38;5;231m"), std::string::npos);
}

TEST(TerminalRenderer, ASmallTerminalShowsTheSizesNeededAndHad) {
    TerminalRenderer renderer(xtermStrings(), ColorDepth::indexed256, GraphicsMode::braille);
    renderer.resize(20, 60);
    EXPECT_TRUE(renderer.tooSmall());
    const TextScreen screen = menuLikeScreen();
    const std::string bytes = renderBytes(renderer, screen);
    EXPECT_NE(bytes.find("VOLT_KIT needs 80 x 25, this terminal is 60 x 20."), std::string::npos);
    EXPECT_EQ(renderBytes(renderer, screen), "");
    renderer.resize(12, 30);
    EXPECT_NE(renderBytes(renderer, screen).find("needs 80 x 25"), std::string::npos);
}

TEST(BlocksFrame, HalvesInTheColourLitMost) {
    GraphicsImage image = blueScreen();
    setPixel(image, 0, 0, 3);                                // cell (0, 0): upper half lit
    setPixel(image, 5, 12, 1);                               // cell (1, 1): lower half lit
    for (int y = 16; y < 24; ++y) setPixel(image, 8, y, 2);  // cell (2, 2): both halves
    for (int x = 12; x < 16; ++x) {
        setPixel(image, x, 16, 1);  // cell (2, 3): upper mostly colour 1, lower colour 2
        setPixel(image, x, 17, 1);
        setPixel(image, x, 18, 3);
        setPixel(image, x, 20, 2);
    }
    const Frame frame = blocksFrame(image);
    EXPECT_EQ(frame.at(0, 0), cellOf(U'\u2580', 15, 1));
    EXPECT_EQ(frame.at(1, 1), cellOf(U'\u2584', 11, 1));
    EXPECT_EQ(frame.at(2, 2), cellOf(U'\u2588', 13, 1));
    EXPECT_EQ(frame.at(2, 3), cellOf(U'\u2580', 11, 13));
    EXPECT_EQ(frame.at(3, 3), cellOf(U' ', 15, 1));
}

TEST(GraphicsMode, NamesOfTheChoice) {
    EXPECT_EQ(graphicsModeNamed("kitty"), GraphicsMode::kitty);
    EXPECT_EQ(graphicsModeNamed("sixel"), GraphicsMode::sixel);
    EXPECT_EQ(graphicsModeNamed("braille"), GraphicsMode::braille);
    EXPECT_EQ(graphicsModeNamed("blocks"), GraphicsMode::blocks);
    EXPECT_EQ(graphicsModeNamed("auto"), std::nullopt);
}

TEST(TerminalRenderer, PixelImagesCoverTheCellsTheyStandFor) {
    TerminalRenderer kitty(xtermStrings(), ColorDepth::indexed256, GraphicsMode::kitty);
    kitty.setCellPixels(9, 18);
    EXPECT_EQ(kitty.imageWidth(), 720);
    EXPECT_EQ(kitty.imageHeight(), 450);
    // Sixel covers all 25 rows, also where the screen reaches the terminal's last row.
    TerminalRenderer sixel(xtermStrings(), ColorDepth::indexed256, GraphicsMode::sixel);
    sixel.setCellPixels(10, 20);
    EXPECT_EQ(sixel.imageHeight(), 500);
    sixel.resize(30, 100);
    EXPECT_EQ(sixel.imageHeight(), 500);
}

// A graphics screen in the blue of background 1 with a white line at the top and at the bottom,
// and text on both rows.
TextScreen plotLikeScreen() {
    TextScreen screen;
    screen.setScreenMode(1);
    screen.graphics().setColors(1, 1);
    screen.graphics().drawString("BM0,0R319BM0,199R319");
    screen.graphics().putCharacter(TextPosition{1, 1}, 'Q');
    screen.graphics().putCharacter(TextPosition{25, 1}, '.');
    return screen;
}

// The sixel pictures in the bytes, in order, and where each starts.
std::vector<std::pair<std::size_t, std::string>> sixelPictures(const std::string& bytes) {
    std::vector<std::pair<std::size_t, std::string>> pictures;
    for (std::size_t at = bytes.find("\033P"); at != std::string::npos;
         at = bytes.find("\033P", at + 1)) {
        const std::size_t end = bytes.find("\033\\", at);
        if (end == std::string::npos) break;
        pictures.emplace_back(at, bytes.substr(at, end + 2 - at));
    }
    return pictures;
}

TEST(TerminalRenderer, SixelOnTheLastRowDrawsAllRowsWithoutANetScroll) {
    const TextScreen screen = plotLikeScreen();
    GraphicsImage image;
    copyGraphics(screen.graphics(), image);

    // Exactly 80 x 25: rows 1 to 24 from row 1, scrolled back down with a reverse index at the
    // top, then row 0 at the top; the scrolling region the whole terminal first.
    TerminalRenderer renderer(xtermStrings(), ColorDepth::direct, GraphicsMode::sixel);
    renderer.setCellPixels(10, 20);
    const std::string bytes = renderBytes(renderer, screen);
    const auto pictures = sixelPictures(bytes);
    ASSERT_EQ(pictures.size(), 2u) << bytes.size();
    const std::size_t region = bytes.find("\033[r");
    const std::size_t first = pictures[0].first;
    const std::size_t reverse = bytes.find("\033[1;1H\033M", first);
    ASSERT_NE(region, std::string::npos);
    ASSERT_NE(reverse, std::string::npos);
    EXPECT_LT(region, first);
    EXPECT_EQ(bytes.rfind("\033[2;1H", first), first - 6);
    EXPECT_LT(reverse, pictures[1].first);
    EXPECT_EQ(bytes.rfind("\033[1;1H", pictures[1].first), pictures[1].first - 6);

    const DecodedSixel lower = decodeSixel(pictures[0].second);
    const DecodedSixel top = decodeSixel(pictures[1].second);
    ASSERT_EQ(lower.height, 480);
    ASSERT_EQ(top.height, 20);
    EXPECT_EQ(wrongPixels(lower, image, 800, 500, 20), 0);
    EXPECT_EQ(wrongPixels(top, image, 800, 500, 0), 0);

    // With a row below the screen the picture goes in one piece, and nothing scrolls.
    renderer.resize(26, 80);
    const std::string taller = renderBytes(renderer, screen);
    const auto one = sixelPictures(taller);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(taller.find("\033M"), std::string::npos);
    const DecodedSixel whole = decodeSixel(one[0].second);
    ASSERT_EQ(whole.height, 500);
    EXPECT_EQ(wrongPixels(whole, image, 800, 500, 0), 0);
}

TEST(TerminalRenderer, SixelOnTheLastRowOfAWiderTerminalKeepsTheBorderBlack) {
    TerminalRenderer renderer(xtermStrings(), ColorDepth::indexed256, GraphicsMode::sixel);
    renderer.setCellPixels(10, 20);
    renderer.resize(25, 84);
    const std::string bytes = renderBytes(renderer, plotLikeScreen());
    const std::size_t reverse = bytes.find("\033M");
    ASSERT_NE(reverse, std::string::npos);
    // The row the reverse index brings in: its two border cells on each side in black.
    const std::string after = bytes.substr(reverse);
    const std::size_t left = after.find("\033[1;1H");
    const std::size_t right = after.find("\033[1;83H");
    ASSERT_LT(left, right);
    EXPECT_NE(after.substr(left, right - left).find("\033[48;5;16m  "), std::string::npos);
    EXPECT_EQ(after.substr(right, 9), "\033[1;83H  ");
    EXPECT_LT(right, after.find("\033[1;3H\033P"));
}

TEST(TerminalRenderer, KittyImageIsDeletedBeforeTheTooSmallMessage) {
    TerminalRenderer renderer(xtermStrings(), ColorDepth::direct, GraphicsMode::kitty);
    const TextScreen screen = plotLikeScreen();
    ASSERT_NE(renderBytes(renderer, screen).find("\033_Ga=T"), std::string::npos);
    renderer.resize(24, 80);
    const std::string small = renderBytes(renderer, screen);
    const std::size_t deleted = small.find(kittyDelete());
    const std::size_t message = small.find("VOLT_KIT needs 80 x 25");
    ASSERT_NE(deleted, std::string::npos) << small;
    ASSERT_NE(message, std::string::npos);
    EXPECT_LT(deleted, message);
    // Back at 80 x 25 the image comes again.
    renderer.resize(25, 80);
    EXPECT_NE(renderBytes(renderer, screen).find("\033_Ga=T"), std::string::npos);
}

TEST(TerminalColors, PaletteAnswers) {
    TerminalPalette palette;
    readPaletteAnswers(
        // xterm's four-digit channels ended by ST; two digits ended by BEL; a second answer
        // for the same entry wins.
        "\033]4;4;rgb:0000/0000/eeee\033\\\033]4;1;rgb:cd/00/00\007"
        "\033]4;12;rgb:5c5c/5c5c/ffff\033\\\033]4;12;rgb:f/8/0\033\\"
        // Malformed or out of range: ignored.
        "\033]4;16;rgb:ff/ff/ff\033\\\033]4;2;rgb:zz/00/00\033\\\033]4;3;rgb:ff/00\033\\"
        "\033]4;5;#ff00ff\033\\\033]4;6;rgb:00/cd/cd",
        palette);
    EXPECT_EQ(palette.colors[4], (Rgb{0, 0, 0xEE}));
    EXPECT_EQ(palette.colors[1], (Rgb{0xCD, 0, 0}));
    EXPECT_EQ(palette.colors[12], (Rgb{0xFF, 0x88, 0}));
    for (const int unset : {0, 2, 3, 5, 6, 7, 15}) {
        EXPECT_FALSE(palette.colors[static_cast<std::size_t>(unset)]) << unset;
    }
    // The query asks for the sixteen entries.
    EXPECT_NE(paletteQuery.find("\033]4;0;?\033\\"), std::string_view::npos);
    EXPECT_NE(paletteQuery.find("\033]4;15;?\033\\"), std::string_view::npos);
    // Among the probe's answers.
    EXPECT_EQ(
        featuresFromAnswers("\033]4;4;rgb:00/00/ee\033\\\033[?62;4c", 25, 80).palette.colors[4],
        (Rgb{0, 0, 0xEE}));
}

TEST(TerminalColors, PixelsTakeTheColoursTheCellsShow) {
    TerminalPalette palette;
    palette.colors[4] = Rgb{0, 0, 0xEE};      // ANSI blue
    palette.colors[14] = Rgb{0, 0xFF, 0xFF};  // bright cyan
    struct ShownCase {
        const char* name;
        int pc;
        ColorDepth depth;
        Rgb expected;
    };
    const ShownCase cases[] = {
        {"direct colour: CGA blue", 1, ColorDepth::direct, {0, 0, 0xAA}},
        {"256 colours: the table's blue 19", 1, ColorDepth::indexed256, {0, 0, 0xAF}},
        {"8 colours: the terminal's blue", 1, ColorDepth::ansi8, {0, 0, 0xEE}},
        {"16 colours: the terminal's blue", 1, ColorDepth::ansi16, {0, 0, 0xEE}},
        {"light cyan through the bright entry", 11, ColorDepth::ansi8, {0, 0xFF, 0xFF}},
        {"an entry not told: the CGA colour", 13, ColorDepth::ansi16, {0xFF, 0x55, 0xFF}},
    };
    for (const ShownCase& c : cases) {
        EXPECT_EQ(shownColor(c.pc, c.depth, palette), c.expected) << c.name;
    }

    // The sixel picture's background register in the blue the cells show.
    TerminalRenderer renderer(xtermStrings(), ColorDepth::ansi8, GraphicsMode::sixel);
    renderer.setCellPixels(10, 20);
    renderer.resize(26, 80);
    renderer.setTerminalPalette(palette);
    const auto pictures = sixelPictures(renderBytes(renderer, plotLikeScreen()));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(decodeSixel(pictures[0].second).registers.at(0), "2;0;0;93");

    // A palette answer that comes late: the picture is sent again in the blue it tells.
    const TextScreen screen = plotLikeScreen();
    EXPECT_EQ(renderBytes(renderer, screen), "");
    palette.colors[4] = Rgb{0, 0, 0x80};
    renderer.setTerminalPalette(palette);
    const auto again = sixelPictures(renderBytes(renderer, screen));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(decodeSixel(again[0].second).registers.at(0), "2;0;0;50");
}

TEST(TerminalWriter, DirectColourThroughSgrWhereTerminfoTakesPaletteNumbers) {
    TerminalWriter writer(withDirectColor(xtermStrings()), ColorDepth::direct);
    writer.moveTo(0, 0);
    writer.put(cellOf(U'x', 15, 1));
    EXPECT_EQ(writer.take(), "\033[1;1H\033[m\033[38;2;255;255;255m\033[48;2;0;0;170mx");
}

}  // namespace
}  // namespace vk
