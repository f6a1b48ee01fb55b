/*
 * Writes screens to disk as PNG and decodes them again with libpng, so the writer is judged by an
 * independent reader. One test compares each decoded pixel with the colour the screen reports. The
 * others look at what the path held before the write: links, folders and pipes must be refused
 * with an exact message and left alone, while a regular file must be replaced completely.
 */
#include "platform/raster/png_writer.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/pc_palette.hpp"
#include "console/text_screen.hpp"
#include "platform/raster/screen_raster.hpp"
#include "support/scratch_folder.hpp"

namespace vk {
namespace {

// Pixels are packed three bytes each, row after row with no padding. at() does no bounds check, so
// compare width and height before using it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb at(int x, int y) const {
        // Widened before multiplying. In a 320-wide picture, pixel (5, 2) starts at byte (2 * 320
        // + 5) * 3 = 1935.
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
    // Must be set between the two libpng calls: it makes the second one deliver 8-bit RGB whatever
    // the file stores, and PNG_IMAGE_SIZE computes the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        // Releases the decoder's state before the throw. The message is held inside image itself,
        // so it can still be read afterwards.
        png_image_free(&image);
        throw std::runtime_error(image.message);
    }
    return picture;
}

std::string temporaryPath(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / ("voltkit_" + name + ".png")).string();
}

TEST(PngWriter, GraphicsScreenInItsShownColours) {
    TextScreen text;
    text.setScreenMode(1);
    GraphicsScreen& screen = text.graphics();
    screen.setColors(1, 1);
    screen.drawString("BM0,190M320,190 BM5,0D3");
    screen.putCharacter({3, 2}, 'H');
    std::string path = temporaryPath("graphics");
    writePng(rasterStill(text), path);
    Picture picture = readPng(path);
    // Removed before the assertions, since a failed ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(path);

    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    // The expected colours come from the same screen object, so this loop alone would miss a wrong
    // palette; the two fixed colours after it cover that.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(picture.at(x, y), pcColor(screen.shownColor(screen.pixel({x, y}))))
                << x << "," << y;
        }
    }
    EXPECT_EQ(picture.at(100, 190), pcColor(15));  // colour 3 of palette 1: white
    EXPECT_EQ(picture.at(100, 100), pcColor(1));   // the blue background
}

// What is at the path when the writer is refused; nothing there is changed.
TEST(PngWriter, RefusesLinksAndAnythingButARegularFile) {
    namespace fs = std::filesystem;
    const test::ScratchFolder scratch;
    const fs::path& folder = scratch.path();
    { std::ofstream(folder / "target") << "keep"; }
    fs::create_symlink(folder / "target", folder / "link.png");
    // Writing through this link would create "absent", which the last check of the test looks for.
    fs::create_symlink(folder / "absent", folder / "dangling.png");
    fs::create_directory(folder / "folder.png");
    ASSERT_EQ(mkfifo((folder / "fifo.png").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"/nonexistent-folder/shot.png",
         "cannot write /nonexistent-folder/shot.png: No such file or directory"},
        {(folder / "link.png").string(),
         "cannot write " + (folder / "link.png").string() + ": it is a symbolic link"},
        {(folder / "dangling.png").string(),
         "cannot write " + (folder / "dangling.png").string() + ": it is a symbolic link"},
        {(folder / "folder.png").string(),
         "cannot write " + (folder / "folder.png").string() + ": Is a directory"},
        // Without a reader: refused at once rather than waiting for one.
        {(folder / "fifo.png").string(),
         "cannot write " + (folder / "fifo.png").string() + ": it is not a regular file"},
    };
    for (const Case& c : cases) {
        try {
            writePng(RgbImage(320, 200), c.path);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.path << " was written";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    std::ostringstream kept;
    kept << std::ifstream(folder / "target").rdbuf();
    EXPECT_EQ(kept.str(), "keep");
    EXPECT_FALSE(fs::exists(folder / "absent"));
}

TEST(PngWriter, ReplacesTheContentsOfARegularFile) {
    const test::ScratchFolder scratch;
    const std::string path = scratch.file("replaced.png");
    { std::ofstream(path) << std::string(100000, 'x'); }
    writePng(rasterStill(TextScreen()), path);
    const Picture picture = readPng(path);
    EXPECT_EQ(picture.width, 640);
    // Proves that the old contents were cut off. Decoding alone would not, because a PNG reader
    // can ignore bytes after the end of the image.
    EXPECT_LT(std::filesystem::file_size(path), 100000u);
}

}  // namespace
}  // namespace vk
