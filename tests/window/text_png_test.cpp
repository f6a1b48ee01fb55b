// The text-screen PNG shows exactly what the window shows: the same pixels in 80 and 40 columns,
// blinking characters in their shown half, without the cursor.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/text_screen.hpp"
#include "platform/raster/png_writer.hpp"
#include "platform/raster/screen_raster.hpp"
#include "platform/window/window_render.hpp"

namespace vk {
namespace {

// Three bytes per pixel in the order red, green, blue, row after row from the top with no padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Reads in libpng's two steps: the first fills in the size, the second decodes into the caller's
// buffer. A failure in either throws with libpng's message.
Picture readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        throw std::runtime_error(image.message);
    }
    // Must be set after the header is read and before the size is computed. It makes libpng
    // deliver RGB however the file stores its colours, and PNG_IMAGE_SIZE depends on it.
    image.format = PNG_FORMAT_RGB;
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which the index arithmetic in the test relies
    // on.
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error(image.message);
    }
    return picture;
}

TextScreen sampleScreen(int columns) {
    TextScreen screen;
    screen.setTextWidth(columns);
    screen.setColors(15, 1);
    screen.clearScreen();
    screen.putCharacter(201);  // ╔ at 1,1
    screen.locate(3, 10);
    screen.printText("Ohm's law 4.7k", ItemEnd::stay);
    screen.setColors(30, 4);  // blinking yellow on red
    // The last column of row 25 follows the chosen width, so the blinking character sits in the
    // corner in both modes.
    screen.locate(25, columns);
    screen.putCharacter(186);
    screen.locate(12, 5);
    screen.showCursor(CursorShape::lowerHalf);  // which the picture leaves out
    return screen;
}

TEST(TextPng, MatchesTheWindowPixelForPixel) {
    for (const int columns : {80, 40}) {
        const TextScreen screen = sampleScreen(columns);
        // Without a visible cursor on the screen, the comparison would prove nothing about leaving
        // it out.
        ASSERT_TRUE(screen.cursorVisible());
        const std::string path = (std::filesystem::path(testing::TempDir()) /
                                  ("voltkit_text_png_" + std::to_string(columns) + ".png"))
                                     .string();
        writePng(rasterStill(screen), path);
        const Picture picture = readPng(path);
        // Removed before the assertions, which leave the test on failure and would keep the file
        // behind.
        std::filesystem::remove(path);

        std::vector<std::uint32_t> window(textImageWidth * textImageHeight);
        renderTextScreen(screen, {.charactersShown = true, .cursorShown = false}, std::nullopt,
                         window);
        // The size is settled first, because the loop below indexes the picture by the window's
        // dimensions.
        ASSERT_EQ(picture.width, textImageWidth);
        ASSERT_EQ(picture.height, textImageHeight);
        for (int y = 0; y < textImageHeight; ++y) {
            for (int x = 0; x < textImageWidth; ++x) {
                const std::uint32_t shown =
                    window[static_cast<std::size_t>(y * textImageWidth + x)];
                const std::size_t at = static_cast<std::size_t>(y * textImageWidth + x) * 3;
                // Rebuilds the window's pixel form, opaque alpha on top and then red, green and
                // blue: the bytes 170, 0, 0 become 0xFFAA0000.
                const std::uint32_t written = 0xFF000000u | std::uint32_t{picture.rgb[at]} << 16 |
                                              std::uint32_t{picture.rgb[at + 1]} << 8 |
                                              picture.rgb[at + 2];
                ASSERT_EQ(written, shown) << columns << " columns, pixel " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace vk
