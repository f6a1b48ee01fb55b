#include "platform/raster/png_writer.hpp"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "console/visible_text.hpp"

namespace vk {

namespace {

[[noreturn]] void failed(const std::string& path, const std::string& reason) {
    throw std::runtime_error("cannot write " + visibleText(path) + ": " + reason);
}

// The file at `path`, opened for writing and emptied. The last component is not followed when it
// is a symbolic link (a link placed in a shared folder would redirect the write), and only a
// regular file is emptied: a FIFO or a device is refused before anything is written to it.
std::FILE* openForWriting(const std::string& path) {
    const int descriptor = ::open(
        path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        const int error = errno;
        // ENXIO: a FIFO without a reader, or a device without its hardware.
        failed(path, error == ELOOP   ? "it is a symbolic link"
                     : error == ENXIO ? "it is not a regular file"
                                      : std::strerror(error));
    }
    struct stat status {};
    const char* refusal = nullptr;
    if (::fstat(descriptor, &status) != 0) {
        refusal = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        refusal = "it is not a regular file";
    } else if (::ftruncate(descriptor, 0) != 0 ||
               ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        refusal = std::strerror(errno);
    }
    std::FILE* file = refusal ? nullptr : ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        const std::string reason = refusal ? refusal : std::strerror(errno);
        ::close(descriptor);
        failed(path, reason);
    }
    return file;
}

}  // namespace

void writePng(const RgbImage& image, const std::string& path) {
    std::FILE* file = openForWriting(path);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_stdio(&png, file, 0, image.bytes().data(), 0, nullptr);
    const std::string reason = written ? "" : png.message;
    png_image_free(&png);
    const int closeError = std::fclose(file) == 0 ? 0 : errno;
    if (!written) failed(path, reason);
    if (closeError != 0) failed(path, std::strerror(closeError));
}

}  // namespace vk
