#include "platform/script/standard_streams.hpp"

#include <fcntl.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Node's own answers: the WebAssembly C library takes every standard stream for an open
// terminal. A redirection from or to /dev/null opens it read-only or write-only; Node's stand-in
// for a closed stream is opened read-write. Without /proc a stream is taken to be open.
EM_JS(int, vkStandardInputIsTerminal, (), { return require("tty").isatty(0) ? 1 : 0; });
EM_JS(int, vkStandardStreamClosed, (int fd), {
    try {
        const fs = require("fs");
        const stream = fs.fstatSync(fd);
        if (!stream.isCharacterDevice() || stream.rdev != fs.statSync("/dev/null").rdev) return 0;
        const info = fs.readFileSync("/proc/self/fdinfo/" + fd, "utf8").split("\n");
        const flags = info.find(function(line) { return line.startsWith("flags:"); });
        return flags && (parseInt(flags.slice(6).trim(), 8) & 3) == 2 ? 1 : 0;
    } catch (error) {
        return 0;
    }
});
#endif

namespace vk {

bool standardInputIsTerminal() {
#ifdef __EMSCRIPTEN__
    return vkStandardInputIsTerminal() != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

bool standardStreamClosed(int fd) {
#ifdef __EMSCRIPTEN__
    return vkStandardStreamClosed(fd) != 0;
#else
    return ::fcntl(fd, F_GETFD) < 0;
#endif
}

}  // namespace vk
