#pragma once
// The pointer driver: the 18-byte driver-call routine, the dispatcher that serves it from the
// platform, and the reset/show/hide/read operations built on it.
#include <array>
#include <cstddef>
#include <cstdint>

#include "console/devices.hpp"
#include "console/value_lists.hpp"

namespace vk {

class PointerStub {
  public:
    static constexpr std::size_t size = 18;
    static constexpr std::size_t serviceOffset = 1;
    static constexpr std::size_t selectorOffset = 8;

    std::uint8_t byte(std::size_t offset) const { return bytes_.at(offset); }
    void setByte(std::size_t offset, std::uint8_t value) { bytes_.at(offset) = value; }

    // Runs the routine: the driver service in byte 1, then the result word chosen by byte 8
    // is stored in `argument`.
    void call(Devices& devices, std::int16_t& argument);

  private:
    std::array<std::uint8_t, size> bytes_{};
    // Driver registers after the last service: status (ax), buttons (bx), x (cx), y (dx).
    std::int16_t ax_ = 0;
    std::int16_t bx_ = 0;
    std::int16_t cx_ = 0;
    std::int16_t dx_ = 0;
};

class PointerDevice {
  public:
    explicit PointerDevice(Devices& devices) : devices_(devices) {}

    // Fills the routine from the next 18 list items and resets the driver.
    void startPointer(ValueLists& lists);
    void reset();
    void show();
    void hide();
    // Selects service 3 (the first step of a read).
    void selectRead();
    // Row, column and buttons from three calls of the selected service.
    void readPointer();

    std::int16_t present() const { return present_; }
    std::int16_t row() const { return row_; }
    std::int16_t column() const { return column_; }
    std::int16_t buttons() const { return buttons_; }
    const PointerStub& stub() const { return stub_; }

  private:
    void callPointerService(std::uint8_t service);
    void pointerStatus(std::int16_t& variable);
    std::int16_t readWord(std::uint8_t selector);

    Devices& devices_;
    PointerStub stub_;
    std::int16_t present_ = 0;
    std::int16_t row_ = 0;
    std::int16_t column_ = 0;
    std::int16_t buttons_ = 0;
};

}  // namespace vk
