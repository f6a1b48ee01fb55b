#include "console/font8x8.hpp"
#include "console/pc_palette.hpp"
#include "platform/raster/png_writer.hpp"
#include "platform/raster/rgb_image.hpp"

namespace vk {

namespace {

constexpr int cellSize = 8;

}  // namespace

void writeTextPng(const TextScreen& screen, const std::string& path) {
    int columns = screen.width();
    RgbImage image(columns * cellSize, TextScreen::rows * cellSize);
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            Cell cell = screen.cell({row, column});
            Rgb foreground = pcColor(cell.attribute & 0x0F);
            Rgb background = pcColor((cell.attribute >> 4) & 0x07);
            const auto& glyph = glyphRows(cell.character);
            for (int r = 0; r < cellSize; ++r) {
                for (int c = 0; c < cellSize; ++c) {
                    bool set = (glyph[r] >> (7 - c)) & 1;
                    image.set((column - 1) * cellSize + c, (row - 1) * cellSize + r,
                              set ? foreground : background);
                }
            }
        }
    }
    image.writePng(path);
}

}  // namespace vk
