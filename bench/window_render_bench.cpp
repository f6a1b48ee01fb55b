// The window's pixels of a full text screen and of a drawn graphics screen, each frame's cost,
// and the shared raster under them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "console/text_screen.hpp"
#include "platform/raster/screen_raster.hpp"
#include "platform/window/window_render.hpp"

namespace vk {
namespace {

// Every cell written, some blinking, the cursor shown.
TextScreen fullTextScreen() {
    TextScreen screen;
    screen.setColors(15, 1);
    screen.clearScreen();
    for (int row = 1; row <= 24; ++row) {
        // Each row is positioned explicitly, so its start does not depend on where the cursor went
        // after column 80. Rows and columns count from 1.
        screen.locate(row, 1);
        // Adding 16 to a foreground makes it blink, so 31 is a blinking 15. That covers rows 3, 6
        // and so on to 24.
        screen.setColors(row % 3 == 0 ? 31 : 15, 1);
        for (int column = 1; column <= 80; ++column) {
            // The codes run from 32 to 231, which fits a byte and avoids the control codes: row 1,
            // column 1 gives 32 + 81 = 113.
            screen.putCharacter(static_cast<std::uint8_t>(32 + (row * 80 + column) % 200));
        }
    }
    screen.locate(12, 40);
    screen.showCursor(CursorShape::underline);
    return screen;
}

TextScreen drawnGraphicsScreen() {
    TextScreen screen;
    screen.setScreenMode(1);
    screen.setColors(1, 1);
    // A horizontal line, a vertical line and a closed diamond: from (10, 10) the four diagonals
    // pass (60, -40), (110, 10) and (60, 60) and return to the start, so its top lies above the
    // screen.
    screen.drawString("BM0,100R320BM160,0D200BM10,10E50F50G50H50");
    return screen;
}

void windowTextFrame(benchmark::State& state) {
    const TextScreen screen = fullTextScreen();
    // One buffer of exactly the image's size serves all passes, which keeps its allocation out of
    // the timing.
    std::vector<std::uint32_t> pixels(textImageWidth * textImageHeight);
    for (auto _ : state) {
        renderTextScreen(screen, {}, TextPosition{5, 5}, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(windowTextFrame)->Unit(benchmark::kMicrosecond);

void windowGraphicsFrame(benchmark::State& state) {
    const TextScreen screen = drawnGraphicsScreen();
    std::vector<std::uint32_t> pixels(graphicsImageWidth * graphicsImageHeight);
    for (auto _ : state) {
        renderGraphicsScreen(screen, {}, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(windowGraphicsFrame)->Unit(benchmark::kMicrosecond);

void rasterTextScreen(benchmark::State& state) {
    const TextScreen screen = fullTextScreen();
    // The phase is fixed, so the passes do equal work.
    for (auto _ : state) benchmark::DoNotOptimize(rasterText(screen, stillPhase));
}
BENCHMARK(rasterTextScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vk

BENCHMARK_MAIN();
