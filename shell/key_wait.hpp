#pragma once
// waitKeyOrClick: the wait every screen ends with, and the results it leaves.
#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "console/option_context.hpp"
#include "shell/pointer_device.hpp"

namespace vk {

class KeyWait final : public Waiter {
  public:
    KeyWait(Console& console, PointerDevice& pointer) : console_(console), pointer_(pointer) {}

    // Ends on a key or, with a pointer driver, on a press of any button.
    void waitKeyOrClick() override;

    // The key that ended the last wait; empty when a button did.
    const std::string& lastKey() const { return lastKey_; }
    // The 0-based text row of the pointer at the last read.
    std::int16_t pointerRow() const { return pointer_.row(); }

  private:
    void waitForKey();
    void waitForPointer();

    Console& console_;
    PointerDevice& pointer_;
    std::string lastKey_;
};

}  // namespace vk
