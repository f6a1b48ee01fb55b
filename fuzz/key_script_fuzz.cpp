// The key-script reader on arbitrary bytes: it either reads events or refuses with ScriptError,
// naming a line and column.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/script/script_parser.hpp"
#include "platform/script/script_runner.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    try {
        for (const vk::ScriptEvent& event : vk::parseKeyScript(script)) {
            const bool keyOk = event.kind != vk::ScriptEventKind::key ||
                               (!event.key.empty() && event.key.size() <= 2 &&
                                (event.key.size() == 1) == (event.key[0] != '\0'));
            const bool placeOk =
                !event.moveTo || (event.moveTo->row >= 1 && event.moveTo->row <= 25 &&
                                  event.moveTo->column >= 1 && event.moveTo->column <= 80);
            if (!keyOk || !placeOk) std::abort();
        }
    } catch (const vk::ScriptError& error) {
        if (!std::string_view(error.what()).starts_with("line ")) std::abort();
    }
    return 0;
}
