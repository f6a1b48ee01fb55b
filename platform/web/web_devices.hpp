#pragma once
// The console's keyboard, pointer, beep and screens on a canvas in a web page.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/devices.hpp"
#include "console/text_screen.hpp"
#include "platform/web/screen_text.hpp"
#include "platform/web/web_pointer.hpp"
#include "platform/web/web_record.hpp"
#include "shell/typed_keys.hpp"

namespace vk {

class ScriptDevices;

namespace web {
struct Event;
}

class WebDevices : public Devices {
  public:
    // replay: a key script (already checked) played first, as voltkit-script plays it; then the
    // page's input takes over.
    explicit WebDevices(std::optional<std::string> replay = std::nullopt);
    ~WebDevices() override;

    // True when Ctrl+Break or Ctrl+C was delivered as the user break.
    bool keyboardBreakTaken() const { return keys_.keyboardBreakTaken(); }
    // Shows the screen as it stands (the last screen, once the program has ended).
    void show(const TextScreen& screen);
    // The program has ended on this screen: answers the page's requests for its picture until
    // the page asks to start again.
    void waitForRestart(const TextScreen& screen);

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
    void handlePointer(const web::Event& event);
    void sendPicture(const TextScreen& screen);
    void publishRecord();
    bool replaying() const { return replay_ && !replayPlayed_; }
    void showPicture(const TextScreen& screen);
    void showText(const TextScreen& screen);

    TypedKeys keys_;
    bool fresh_ = false;  // input arrived since the last idle

    std::unique_ptr<ScriptDevices> replay_;
    bool replayPlayed_ = false;
    double lastYieldMs_ = 0;
    WebRecord record_;
    std::optional<std::string> published_;

    WebPointer pointer_;
    bool pointerLive_ = false;  // the page's pointer has been used (else the replay's counts)
    int buttonsHeld_ = 0;
    bool pointerShown_ = false;
    int columns_ = 80;  // width of the screen last shown
    const TextScreen* shown_ = nullptr;

    std::vector<std::uint8_t> rgba_;       // the screen as the page takes it
    std::vector<std::uint8_t> presented_;  // what the page shows
    std::vector<std::uint8_t> patch_;      // the part of it that changed
    int presentedWidth_ = 0;
    bool arrowPresented_ = false;
    ScreenText textShown_;                      // what the page's mirror holds
    std::array<std::uint64_t, 3> textBasis_{};  // the revisions and cursor row it was made from
};

}  // namespace vk
