#include "platform/raster/blink_phase.hpp"

#include "console/text_screen.hpp"

namespace vk {

namespace {

bool anyBlinkingCell(const TextScreen& screen) {
    if (screen.mode() != 0) return false;
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= screen.width(); ++column) {
            if (screen.cell({row, column}).blinks()) return true;
        }
    }
    return false;
}

int msToNextHalf(std::uint64_t ms, int halfMs) {
    return halfMs - static_cast<int>(ms % static_cast<std::uint64_t>(halfMs));
}

}  // namespace

BlinkPhase blinkPhaseAt(std::uint64_t ms) {
    return {(ms / characterBlinkHalfMs) % 2 == 0, (ms / cursorBlinkHalfMs) % 2 == 0};
}

std::optional<int> msUntilBlinkChange(const TextScreen& screen, std::uint64_t ms) {
    if (screen.cursorVisible()) return msToNextHalf(ms, cursorBlinkHalfMs);
    if (anyBlinkingCell(screen)) return msToNextHalf(ms, characterBlinkHalfMs);
    return std::nullopt;
}

}  // namespace vk
