#include "platform/raster/png_writer.hpp"

#include "console/pc_palette.hpp"
#include "platform/raster/rgb_image.hpp"

namespace vk {

void writeGraphicsPng(const GraphicsScreen& screen, const std::string& path) {
    RgbImage image(GraphicsScreen::width, GraphicsScreen::height);
    for (int y = 0; y < GraphicsScreen::height; ++y) {
        for (int x = 0; x < GraphicsScreen::width; ++x) {
            image.set(x, y, pcColor(screen.shownColor(screen.pixel({x, y}))));
        }
    }
    image.writePng(path);
}

}  // namespace vk
