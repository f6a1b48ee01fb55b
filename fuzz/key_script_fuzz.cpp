// The key-script reader on arbitrary bytes: it either reads events or refuses with ScriptError,
// naming a line and column; and it reads the same when the bytes arrive in pieces, as from a
// pipe.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/script_parser.hpp"
#include "platform/script/script_runner.hpp"

namespace {

// The events read, and the error that ended the reading, if any.
struct Reading {
    std::vector<vk::ScriptEvent> events;
    std::optional<std::string> error;
    bool operator==(const Reading&) const = default;
};

Reading readAll(vk::KeyScriptReader reader) {
    Reading reading;
    try {
        while (std::optional<vk::ScriptEvent> event = reader.next()) {
            reading.events.push_back(*event);
        }
    } catch (const vk::ScriptError& error) {
        reading.error = error.what();
    }
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    const Reading whole = readAll(vk::KeyScriptReader(script));
    for (const vk::ScriptEvent& event : whole.events) {
        const bool keyOk = event.kind != vk::ScriptEventKind::key ||
                           (!event.key.empty() && event.key.size() <= 2 &&
                            (event.key.size() == 1) == (event.key[0] != '\0'));
        const bool placeOk =
            !event.moveTo || (event.moveTo->row >= 1 && event.moveTo->row <= 25 &&
                              event.moveTo->column >= 1 && event.moveTo->column <= 80);
        if (!keyOk || !placeOk) std::abort();
    }
    if (whole.error && !whole.error->starts_with("line ")) std::abort();

    // The piece sizes come from the script itself, so the fuzzer explores them too.
    const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 7;
    std::size_t at = 0;
    const Reading pieces = readAll(vk::KeyScriptReader([&](char* buffer, std::size_t room) {
        const std::size_t count = std::min({piece, room, script.size() - at});
        script.copy(buffer, count, at);
        at += count;
        return count;
    }));
    if (!(pieces == whole)) std::abort();
    return 0;
}
