#include "platform/raster/png_writer.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/font8x8.hpp"
#include "console/pc_palette.hpp"

namespace vk {
namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb at(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Picture readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        throw std::runtime_error(image.message);
    }
    image.format = PNG_FORMAT_RGB;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error(image.message);
    }
    return picture;
}

std::string temporaryPath(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / ("voltkit_" + name + ".png")).string();
}

TEST(PngWriter, GraphicsScreenInItsShownColours) {
    GraphicsScreen screen;
    screen.setColors(1, 1);
    screen.drawString("BM0,190M320,190 BM5,0D3");
    screen.putCharacter({3, 2}, 'H');
    std::string path = temporaryPath("graphics");
    writeGraphicsPng(screen, path);
    Picture picture = readPng(path);
    std::filesystem::remove(path);

    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(picture.at(x, y), pcColor(screen.shownColor(screen.pixel({x, y}))))
                << x << "," << y;
        }
    }
    EXPECT_EQ(picture.at(100, 190), pcColor(15));  // colour 3 of palette 1: white
    EXPECT_EQ(picture.at(100, 100), pcColor(1));   // the blue background
}

TEST(PngWriter, TextScreenWithTheFontInAttributeColours) {
    TextScreen screen;
    screen.setColors(15, 1);
    screen.clearScreen();
    screen.printText("A", ItemEnd::stay);
    screen.setColors(30, 4);  // yellow, blinking, on red
    screen.locate(25, 80);
    screen.printText("\xBA", ItemEnd::stay);
    std::string path = temporaryPath("text");
    writeTextPng(screen, path);
    Picture picture = readPng(path);
    std::filesystem::remove(path);

    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 200);
    auto expectCell = [&](TextPosition cell, std::uint8_t code, Rgb ink, Rgb paper) {
        const auto& glyph = glyphRows(code);
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                Rgb expected = ((glyph[r] >> (7 - c)) & 1) ? ink : paper;
                ASSERT_EQ(picture.at((cell.column - 1) * 8 + c, (cell.row - 1) * 8 + r), expected)
                    << cell.row << "," << cell.column;
            }
        }
    };
    expectCell({1, 1}, 'A', pcColor(15), pcColor(1));
    expectCell({1, 2}, ' ', pcColor(15), pcColor(1));
    expectCell({25, 80}, 186, pcColor(14), pcColor(4));  // blink shown steady
}

TEST(PngWriter, UnwritablePathThrows) {
    GraphicsScreen screen;
    EXPECT_THROW(writeGraphicsPng(screen, "/nonexistent-folder/shot.png"), std::runtime_error);
}

}  // namespace
}  // namespace vk
