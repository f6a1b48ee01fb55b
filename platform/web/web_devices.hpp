#pragma once
// The console's keyboard, pointer, beep and screens on a canvas in a web page.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/devices.hpp"
#include "platform/web/screen_text.hpp"
#include "platform/web/web_pointer.hpp"
#include "shell/typed_keys.hpp"

namespace vk {

namespace web {
struct Event;
}

class WebDevices : public Devices {
  public:
    WebDevices();

    // True when Ctrl+Break or Ctrl+C was delivered as the user break.
    bool keyboardBreakTaken() const { return keys_.keyboardBreakTaken(); }
    // Shows the screen as it stands (the last screen, once the program has ended).
    void show(const TextScreen& screen);

    std::string takeKey() override;
    bool takeBreak() override;
    bool takePause() override;
    void discardKeys() override;
    int pointerReset() override;
    void pointerShow() override;
    void pointerHide() override;
    PointerReading pointerRead() override;
    void beep() override;
    void idle(const TextScreen& screen) override;

  private:
    void pump();
    void handle(const web::Event& event);
    void handleKey(const web::Event& event);
    void showPicture(const TextScreen& screen);
    void showText(const TextScreen& screen);

    TypedKeys keys_;
    bool fresh_ = false;  // input arrived since the last idle

    WebPointer pointer_;
    bool pointerShown_ = false;
    int columns_ = 80;  // width of the screen last shown

    std::vector<std::uint8_t> rgba_;       // the screen as the page takes it
    std::vector<std::uint8_t> presented_;  // what the page shows
    bool arrowPresented_ = false;
    ScreenText textShown_;                      // what the page's mirror holds
    std::array<std::uint64_t, 3> textBasis_{};  // the revisions and cursor row it was made from
};

}  // namespace vk
