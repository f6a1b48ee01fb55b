// web_reference: plays a key script natively and writes each shot as the browser should show it
// at scale 1: PREFIX-NAME.png, the text screen at 640x400, the graphics screen at 320x200.
// Usage: web_reference SCRIPT_FILE PREFIX
#include <cstdint>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/text_screen.hpp"
#include "platform/raster/rgb_image.hpp"
#include "platform/script/script_runner.hpp"
#include "platform/window/window_render.hpp"

namespace {

// Replays a script and saves its screens as PNG images. main loads the whole script and passes it
// to runScript with a shotTaken callback, which sends each reported screen to writeShot. There the
// screen mode picks the image size and renderer, and the packed pixels are converted to RGB. Wrong
// usage or an unreadable script returns 2 before anything is played, while an exception during the
// run returns 1.
void writeShot(const vk::TextScreen& screen, const std::string& path) {
    const bool graphics = screen.mode() == 1;
    const int width = graphics ? vk::graphicsImageWidth : vk::textImageWidth;
    const int height = graphics ? vk::graphicsImageHeight : vk::textImageHeight;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    if (graphics) {
        // The value-initialised BlinkPhase is the same for each shot, so the image does not depend
        // on when it was taken.
        vk::renderGraphicsScreen(screen, vk::BlinkPhase{}, pixels);
    } else {
        vk::renderTextScreen(screen, vk::BlinkPhase{}, std::nullopt, pixels);
    }
    vk::RgbImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = pixels[static_cast<std::size_t>(y * width + x)];
            // The casts keep the low eight bits, which drops alpha: 0xFFAA5500 gives red 0xAA,
            // green 0x55 and blue 0x00.
            image.set(
                x, y,
                vk::Rgb{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                        static_cast<std::uint8_t>(argb)});
        }
    }
    image.writePng(path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: web_reference SCRIPT_FILE PREFIX\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "web_reference: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::ostringstream script;
    // An empty file sets failbit on script here, but str() still returns an empty string.
    script << file.rdbuf();
    const std::string prefix = argv[2];
    try {
        vk::ScriptOptions options;
        options.shotTaken = [&](const vk::Shot& shot, const vk::TextScreen& screen) {
            writeShot(screen, prefix + "-" + shot.name + ".png");
        };
        vk::runScript(script.str(), options);
    } catch (const std::exception& error) {
        std::cerr << "web_reference: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
