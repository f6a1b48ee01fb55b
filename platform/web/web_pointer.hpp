#pragma once
// The pointer driver's state, kept from the page's mouse and touch events.
#include <optional>

#include "console/devices.hpp"
#include "console/screen_types.hpp"

namespace vk {

// Driver bits (1 left, 2 right, 4 middle) of a DOM pointer button (0 main, 1 middle,
// 2 secondary); 0 for the others.
int webButtonBit(int domButton);

class WebPointer {
  public:
    // Positions in the units of the text screen's image (640 x 400, whatever the scale);
    // positions outside it clamp to its edge.
    static constexpr int imageWidth = 640;
    static constexpr int imageHeight = 400;

    void moveTo(int x, int y);
    void press(int bit);
    void release(int bit);
    // The pointer left the canvas: no cell shows it until it comes back.
    void leave();
    void reset();

    // Position in driver units, 8 per cell of a screen of the given width (the cell's corner),
    // and the buttons down. A button pressed since the last reading shows as down even if it
    // was let go again, so that a quick tap is not missed.
    PointerReading read(int columns);
    // The cell under the pointer (from 1) while the pointer is over the canvas.
    std::optional<TextPosition> cell(int columns) const;

  private:
    bool known_ = false;
    bool inside_ = false;
    int x_ = 0;
    int y_ = 0;
    int buttons_ = 0;
    int pressedSinceRead_ = 0;
};

}  // namespace vk
