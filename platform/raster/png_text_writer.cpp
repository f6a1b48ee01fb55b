#include "console/font8x8.hpp"
#include "console/pc_palette.hpp"
#include "platform/raster/png_writer.hpp"
#include "platform/raster/rgb_image.hpp"

namespace vk {

namespace {

// The picture has the window's shape: 640x400, each font row shown twice, each font column once
// in 80 columns and twice in 40.
constexpr int glyphSize = 8;
constexpr int imageWidth = 640;
constexpr int imageHeight = 400;
constexpr int cellHeight = imageHeight / TextScreen::rows;

}  // namespace

void writeTextPng(const TextScreen& screen, const std::string& path) {
    const int columns = screen.width();
    const int cellWidth = imageWidth / columns;
    RgbImage image(imageWidth, imageHeight);
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const Cell cell = screen.cell({row, column});
            const Rgb foreground = pcColor(cell.attribute & 0x0F);
            const Rgb background = pcColor((cell.attribute >> 4) & 0x07);
            const auto& glyph = glyphRows(cell.character);
            for (int y = 0; y < cellHeight; ++y) {
                const int bits = glyph[y * glyphSize / cellHeight];
                for (int x = 0; x < cellWidth; ++x) {
                    const bool lit = (bits >> (glyphSize - 1 - x * glyphSize / cellWidth)) & 1;
                    image.set((column - 1) * cellWidth + x, (row - 1) * cellHeight + y,
                              lit ? foreground : background);
                }
            }
        }
    }
    image.writePng(path);
}

}  // namespace vk
