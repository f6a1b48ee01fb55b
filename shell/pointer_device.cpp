#include "shell/pointer_device.hpp"

#include "console/number_model.hpp"

namespace vk {

namespace {

// The word the byte at offset 8 brings into place: nop keeps ax, xchg ax,cx / dx / bx.
constexpr std::uint8_t selectStatus = 0x90;
constexpr std::uint8_t selectX = 0x91;
constexpr std::uint8_t selectY = 0x92;
constexpr std::uint8_t selectButtons = 0x93;

enum Service : std::uint8_t { resetService = 0, showService = 1, hideService = 2, readService = 3 };

std::int16_t word(int value) {
    return static_cast<std::int16_t>(value);
}

// Driver units are 8 per text cell; halves go to the even cell. Whole-number arithmetic gives
// the number model's rounding of units / 8 exactly, without a wide division at every reading.
std::int16_t toCell(std::int16_t units) {
    const int below = units >> 3;  // rounds towards minus infinity
    const int rest = units & 7;
    const bool up = rest > 4 || (rest == 4 && (below & 1) != 0);
    return static_cast<std::int16_t>(below + (up ? 1 : 0));
}

}  // namespace

void PointerStub::call(Devices& devices, std::int16_t& argument) {
    const std::uint8_t service = bytes_[serviceOffset];
    const std::uint8_t selector = bytes_[selectorOffset];
    ax_ = service;
    switch (service) {
        case resetService:
            ax_ = word(devices.pointerReset());
            break;
        case showService:
            devices.pointerShow();
            break;
        case hideService:
            devices.pointerHide();
            break;
        case readService:
            // One platform reading serves the three words of a read, taken when the vertical
            // position (always the first) is asked for, so row and buttons belong together.
            if (selector == selectY) {
                const PointerReading reading = devices.pointerRead();
                bx_ = word(reading.buttons);
                cx_ = word(reading.x);
                dx_ = word(reading.y);
            }
            break;
        default:
            break;
    }
    switch (selector) {
        case selectStatus:
            argument = ax_;
            break;
        case selectX:
            argument = cx_;
            break;
        case selectY:
            argument = dx_;
            break;
        case selectButtons:
            argument = bx_;
            break;
        default:
            break;
    }
}

void PointerDevice::startPointer(ValueLists& lists) {
    for (std::size_t offset = 0; offset < PointerStub::size; ++offset) {
        const std::int16_t value = lists.readWhole();
        if (value < 0 || value > 255) throw Fault(FaultKind::illegalFunctionCall);
        stub_.setByte(offset, static_cast<std::uint8_t>(value));
    }
    reset();
}

void PointerDevice::callPointerService(std::uint8_t service) {
    stub_.setByte(PointerStub::serviceOffset, service);
    std::int16_t scratch = 0;
    stub_.call(devices_, scratch);
}

void PointerDevice::pointerStatus(std::int16_t& variable) {
    stub_.setByte(PointerStub::selectorOffset, selectStatus);
    stub_.call(devices_, variable);
}

std::int16_t PointerDevice::readWord(std::uint8_t selector) {
    stub_.setByte(PointerStub::selectorOffset, selector);
    std::int16_t value = 0;
    stub_.call(devices_, value);
    return value;
}

void PointerDevice::reset() {
    callPointerService(resetService);
    pointerStatus(present_);
}

void PointerDevice::show() {
    callPointerService(showService);
}

void PointerDevice::hide() {
    callPointerService(hideService);
}

void PointerDevice::selectRead() {
    callPointerService(readService);
}

void PointerDevice::readPointer() {
    row_ = toCell(readWord(selectY));
    column_ = toCell(readWord(selectX));
    buttons_ = readWord(selectButtons);
}

}  // namespace vk
