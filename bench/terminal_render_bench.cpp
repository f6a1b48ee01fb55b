// The terminal renderers: cell diffing, braille and sixel pictures of the graphics screen.
#include <benchmark/benchmark.h>

#include "platform/terminal/terminal_braille.hpp"
#include "platform/terminal/terminal_frame.hpp"
#include "platform/terminal/terminal_kitty.hpp"
#include "platform/terminal/terminal_sixel.hpp"

namespace vk {
namespace {

// Double lines run along the top and bottom rows and down both sides, with blanks between, all in
// colour 15 on 1. The row test comes first, so the corners take the horizontal glyph. The literals
// 24 and 79 meet the edges only while Frame has 25 rows and 80 columns.
Frame menuLike() {
    Frame frame;
    for (int r = 0; r < Frame::rows; ++r) {
        for (int c = 0; c < Frame::columns; ++c) {
            FrameCell& cell = frame.at(r, c);
            cell.glyph = (r == 0 || r == 24) ? U'\u2550' : (c == 0 || c == 79) ? U'\u2551' : U' ';
            cell.foreground = 15;
            cell.background = 1;
        }
    }
    return frame;
}

// Nothing changed: what every idle costs when the screen stands still.
void unchangedScreen(benchmark::State& state) {
    const Frame a = menuLike();
    // Both frames are built before the loop, so only the comparison is timed.
    const Frame b = a;
    for (auto _ : state) benchmark::DoNotOptimize(changedRuns(a, b));
}
BENCHMARK(unchangedScreen);

// One typed character.
void oneCellChanged(benchmark::State& state) {
    const Frame a = menuLike();
    Frame b = a;
    // Row 16, column 36 lies inside the border and held a blank, so this cell alone differs.
    b.at(16, 36).glyph = U'1';
    for (auto _ : state) benchmark::DoNotOptimize(changedRuns(a, b));
}
BENCHMARK(oneCellChanged);

// A new screen.
void everyCellChanged(benchmark::State& state) {
    const Frame a;
    const Frame b = menuLike();
    for (auto _ : state) benchmark::DoNotOptimize(changedRuns(a, b));
}
BENCHMARK(everyCellChanged);

GraphicsImage plotLike() {
    GraphicsImage image;
    image.shown = {1, 11, 13, 15};
    // Pixels are stored row by row, 320 to a row, so (x, y) is at y * 320 + x. The two axes cross
    // at (15, 190).
    for (int x = 0; x < 320; ++x) image.pixels[190 * 320 + x] = 3;
    for (int y = 0; y < 200; ++y) image.pixels[y * 320 + 15] = 3;
    // The curve climbs 7 rows a column and wraps at 80: x = 22 gives 154 % 80 = 74, row 174, and x
    // = 23 gives 1, row 101. It stays within rows 100 to 179, clear of the horizontal axis.
    for (int x = 15; x < 320; ++x) image.pixels[(100 + (x * 7) % 80) * 320 + x] = 3;
    return image;
}

void brailleScreen(benchmark::State& state) {
    const GraphicsImage image = plotLike();
    for (auto _ : state) benchmark::DoNotOptimize(brailleFrame(image));
}
BENCHMARK(brailleScreen);

void sixelScreen(benchmark::State& state) {
    const GraphicsImage image = plotLike();
    const std::array<Rgb, 4> colors = {Rgb{0, 0, 0xAA}, Rgb{0x55, 0xFF, 0xFF},
                                       Rgb{0xFF, 0x55, 0xFF}, Rgb{0xFF, 0xFF, 0xFF}};
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The two arguments are a cell's width and height, scaled to a full screen of 80 by 25
        // cells: 8 x 16 asks for 640 x 400 pixels, 20 x 42 for 1600 x 1050.
        const std::string data = encodeSixel(
            image, colors,
            {static_cast<int>(state.range(0)) * 80, static_cast<int>(state.range(1)) * 25});
        // The input is the same on each pass, so the last size stands for them all.
        bytes = data.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
// Cells of 8 x 16, 10 x 21 and 20 x 42 pixels.
BENCHMARK(sixelScreen)->Args({8, 16})->Args({10, 21})->Args({20, 42});

// The kitty image: the screen's own pixels, which the terminal scales.
void kittyScreen(benchmark::State& state) {
    const GraphicsImage image = plotLike();
    const std::array<Rgb, 4> colors = {Rgb{0, 0, 0xAA}, Rgb{0x55, 0xFF, 0xFF},
                                       Rgb{0xFF, 0x55, 0xFF}, Rgb{0xFF, 0xFF, 0xFF}};
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The size is passed in cells, with no pixel size of a cell, so one run is enough here.
        const std::string data = encodeKitty(image, colors, 80, 25);
        bytes = data.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(kittyScreen);

void blocksScreen(benchmark::State& state) {
    const GraphicsImage image = plotLike();
    for (auto _ : state) benchmark::DoNotOptimize(blocksFrame(image));
}
BENCHMARK(blocksScreen);

}  // namespace
}  // namespace vk

BENCHMARK_MAIN();
