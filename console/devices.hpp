#pragma once
// The platform seam: what the console asks of the machine it runs on.
#include <string>

namespace vk {

class TextScreen;

// Pointer position in driver units (8 per text cell, from 0) and buttons (bit 0 left,
// bit 1 right, bit 2 middle).
struct PointerReading {
    int x = 0;
    int y = 0;
    int buttons = 0;
};

class Devices {
  public:
    virtual ~Devices() = default;

    // The next waiting key as pollKey returns it ("" when none): one character, or
    // character 0 followed by the scan code. Never blocks.
    virtual std::string takeKey() = 0;
    // True once for each Ctrl+Break (or the platform's equivalent).
    virtual bool takeBreak() = 0;
    // True once for each Pause key.
    virtual bool takePause() = 0;
    // Drops every waiting key.
    virtual void discardKeys() = 0;

    // Pointer driver services; without a driver reset gives 0 and the rest do nothing.
    virtual int pointerReset() = 0;
    virtual void pointerShow() = 0;
    virtual void pointerHide() = 0;
    virtual PointerReading pointerRead() = 0;

    virtual void beep() = 0;

    // A poll found nothing new: show the screen and block until the next input event
    // (or a short time out).
    virtual void idle(const TextScreen& screen) = 0;
};

}  // namespace vk
