#pragma once
// The pointer driver's state, kept from the terminal's mouse reports.
#include <cstdint>

#include "console/devices.hpp"

namespace vk {

// One mouse report: the cell (from 0) and ncurses' event bits.
struct MouseReport {
    int column = 0;
    int row = 0;
    std::uint64_t events = 0;
    bool operator==(const MouseReport&) const = default;
};

class PointerTracker {
  public:
    void apply(const MouseReport& report);
    // Position in driver units (8 per cell) and the buttons down. A button pressed since the
    // last reading shows as down even if it was let go again, so that no click is missed.
    PointerReading read();
    // The cell under the pointer, from 0.
    int row() const { return row_; }
    int column() const { return column_; }
    // False until the terminal has reported the pointer's position.
    bool known() const { return known_; }
    void reset();

  private:
    bool known_ = false;
    int row_ = 0;
    int column_ = 0;
    int buttons_ = 0;
    int pressedSinceRead_ = 0;
};

}  // namespace vk
