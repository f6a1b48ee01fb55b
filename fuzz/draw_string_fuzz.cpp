// Arbitrary drawing strings from arbitrary pens: only Illegal function call or Overflow may
// stop them, and every pixel stays a colour number 0..3.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/graphics_screen.hpp"
#include "console/number_model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    // The first four bytes place the pen anywhere in 16 bits, by undrawn moves.
    int x = static_cast<std::int16_t>(data[0] | (data[1] << 8));
    int y = static_cast<std::int16_t>(data[2] | (data[3] << 8));
    vk::GraphicsScreen screen;
    auto place = [&](int value, char negative, char positive) {
        std::string commands;
        for (int left = std::abs(value); left > 0; left -= 9999) {
            commands += "B";
            commands += value < 0 ? negative : positive;
            commands += std::to_string(left > 9999 ? 9999 : left);
        }
        screen.drawString(commands);
    };
    screen.drawString("BM0,0");
    place(x, 'L', 'R');
    place(y, 'U', 'D');
    if (screen.pen() != vk::PixelPosition{x, y}) std::abort();

    std::string commands(reinterpret_cast<const char*>(data + 4), size - 4);
    try {
        screen.drawString(commands);
    } catch (const vk::Fault& fault) {
        if (fault.kind() != vk::FaultKind::illegalFunctionCall &&
            fault.kind() != vk::FaultKind::overflow) {
            std::abort();
        }
    }
    for (int py = 0; py < vk::GraphicsScreen::height; ++py) {
        for (int px = 0; px < vk::GraphicsScreen::width; ++px) {
            int colour = screen.pixel({px, py});
            if (colour != 0 && colour != 3) std::abort();
        }
    }
    return 0;
}
