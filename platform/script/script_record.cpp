/*
 * Saves a script under a name made from its bytes and its pointer setting, so playing the same one
 * again rewrites the same file instead of adding another.
 */
#include "platform/script/script_record.hpp"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/script/script_runner.hpp"

namespace vk {

namespace {

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211u;
    }
    return hash;
}

// Fills the digits from the right, four bits at a time, and keeps leading zeros so that names have
// equal length: 0x1f gives fourteen zeros and then "1f".
std::string hex(std::uint64_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int n = 15; n >= 0; --n, value >>= 4)
        text[static_cast<std::size_t>(n)] = digits[value & 15];
    return text;
}

}  // namespace

void recordScript(std::string_view script, const ScriptOptions& options) {
    const char* folder = std::getenv("VOLTKIT_RECORD_SCRIPTS");
    if (folder == nullptr || *folder == '\0') return;
    const std::string path = std::string(folder) + "/" + hex(fnv1a(script)) +
                             (options.pointer ? "" : "-no-pointer") + ".keys";
    std::ofstream file(path, std::ios::binary);
    file.write(script.data(), static_cast<std::streamsize>(script.size()));
}

}  // namespace vk
