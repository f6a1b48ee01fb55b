#pragma once
// The pointer driver's state, kept from the window's mouse events.
#include <optional>

#include "console/devices.hpp"
#include "console/screen_types.hpp"

namespace vk {

// Driver bits: 1 left, 2 right, 4 middle; 0 for a button the driver does not report.
int pointerButtonBit(int sdlButton);

class WindowPointer {
  public:
    // The pointer moved to (x, y) in text-image pixels (640x400); outside positions clamp.
    void moveTo(int x, int y);
    void press(int bit);
    void release(int bit);
    void reset();

    // Position in driver units, 8 per cell of a screen of the given width (the cell's corner),
    // and the buttons down. A button pressed since the last reading shows as down even if it
    // was let go again, so that no click is missed.
    PointerReading read(int columns);
    // The cell under the pointer (from 1), once the pointer has been seen over the window.
    std::optional<TextPosition> cell(int columns) const;

  private:
    bool known_ = false;
    int x_ = 0;
    int y_ = 0;
    int buttons_ = 0;
    int pressedSinceRead_ = 0;
};

}  // namespace vk
