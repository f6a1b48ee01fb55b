/*
 * Turns a path into a callable that hands out the script's bytes. The descriptor sits in a
 * ScriptFile that the callable shares, so it stays open while a copy of the callable exists.
 * Failures to open or read become ScriptIoError with the system's reason in the message.
 */
#include "platform/script/script_input.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "console/visible_text.hpp"
#include "platform/script/script_runner.hpp"
#include "platform/script/standard_streams.hpp"

namespace vk {

namespace {

[[noreturn]] void failed(const std::string& name, int error) {
    throw ScriptIoError("cannot read " + visibleText(name) + ": " + std::strerror(error));
}

class ScriptFile {
  public:
    ScriptFile(int descriptor, std::string name, bool owned)
        : descriptor_(descriptor), name_(std::move(name)), owned_(owned), checked_(owned) {}
    ~ScriptFile() {
        if (owned_) ::close(descriptor_);
    }
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    std::size_t read(char* buffer, std::size_t size) {
        // Standard input is looked at when it is first read, as a file's read would fail then.
        if (!checked_) {
            checked_ = true;
            if (standardStreamClosed(descriptor_)) failed(name_, EBADF);
        }
        // A signal that arrives before any data gives EINTR, and the read is simply tried again. A
        // result of 0 is the end of the input and goes back as it is.
        for (;;) {
            const ssize_t got = ::read(descriptor_, buffer, size);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) failed(name_, errno);
        }
    }

  private:
    int descriptor_;
    std::string name_;
    bool owned_;
    bool checked_;
};

}  // namespace

ScriptBytes scriptBytes(const std::string& path) {
    // std::function needs a target it can copy and ScriptFile forbids copies, so copies share one
    // file and its descriptor is closed once.
    std::shared_ptr<ScriptFile> file;
    if (path.empty()) {
        file = std::make_shared<ScriptFile>(STDIN_FILENO, "standard input", false);
    } else {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) failed(path, errno);
        file = std::make_shared<ScriptFile>(descriptor, path, true);
    }
    return [file](char* buffer, std::size_t size) { return file->read(buffer, size); };
}

}  // namespace vk
