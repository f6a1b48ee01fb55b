// Random bytes from a terminal into the input decoder, whole and in random pieces: nothing may
// crash, and the pieces decode exactly as the whole does (what is incomplete at the end of a
// piece waits for the next).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_input.hpp"
#include "platform/terminal/terminal_view.hpp"

namespace {

vk::InputDecoder makeDecoder() {
    std::vector<vk::KeySequence> sequences = {
        {"\033[A", 0403},  {"\033OA", 0403}, {"\033[1;5D", 2000}, {"\033[6;5~", 2001},
        {"\033[5~", 0523}, {"\033OP", 0411}, {"\033[7$", 0406},   {"\033[24~", 0424},
    };
    return vk::InputDecoder(vk::KeyDecoder(vk::codePage437(), {{2000, 115}, {2001, 118}}),
                            std::move(sequences));
}

std::vector<vk::DecodedInput> decodeWhole(std::string_view bytes) {
    vk::InputDecoder decoder = makeDecoder();
    decoder.feed(bytes);
    std::vector<vk::DecodedInput> inputs = decoder.take();
    for (vk::DecodedInput& in : decoder.take(true)) inputs.push_back(std::move(in));
    return inputs;
}

}  // namespace

// The first byte of every pair of input bytes says where the pieces end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view cuts(reinterpret_cast<const char*>(data), size / 2);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + size / 2, size - size / 2);
    vk::InputDecoder decoder = makeDecoder();
    std::vector<vk::DecodedInput> inputs;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t piece =
            cuts.empty() ? bytes.size() : 1 + static_cast<unsigned char>(cuts.front()) % 16;
        if (!cuts.empty()) cuts.remove_prefix(1);
        decoder.feed(bytes.substr(at, piece));
        at += piece;
        for (vk::DecodedInput& in : decoder.take()) inputs.push_back(std::move(in));
    }
    for (vk::DecodedInput& in : decoder.take(true)) inputs.push_back(std::move(in));
    if (decoder.held() != vk::InputDecoder::Held::nothing) std::abort();
    if (inputs != decodeWhole(bytes)) std::abort();
    return 0;
}
