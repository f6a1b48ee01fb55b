#include "platform/script/shot_output.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#if VOLTKIT_HAS_PNG  // a build without the PNG writer refuses --png
#include "platform/raster/png_writer.hpp"
#include "platform/raster/screen_raster.hpp"
#endif
#include "platform/script/script_shot.hpp"

namespace vk {

namespace {

[[noreturn]] void failed(const std::string& name, int error) {
    throw ScriptIoError("cannot write to " + name + ": " + std::strerror(error));
}

}  // namespace

ShotOutput::ShotOutput(std::FILE* out, std::string name, bool json, std::string pngPrefix)
    : out_(out), name_(std::move(name)), json_(json), pngPrefix_(std::move(pngPrefix)) {
    // A closed descriptor would be handed to the next file opened, a PNG file perhaps.
    if (::fcntl(::fileno(out_), F_GETFD) < 0) failed(name_, errno);
}

void ShotOutput::write(const Shot& shot, const TextScreen& screen) {
    const std::string text = json_ ? formatShotJson(shot) : formatShotPlain(shot);
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
        failed(name_, errno);
    }
#if VOLTKIT_HAS_PNG
    if (pngPrefix_.empty() || !pngFailure_.empty()) return;
    try {
        writePng(rasterStill(screen), pngPrefix_ + "-" + shot.name + ".png");
    } catch (const std::runtime_error& error) {
        pngFailure_ = error.what();
    }
#else
    static_cast<void>(screen);
#endif
}

}  // namespace vk
