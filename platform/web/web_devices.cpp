#include "platform/web/web_devices.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "console/text_screen.hpp"
#include "platform/raster/screen_raster.hpp"
#include "platform/web/web_bridge.hpp"
#include "platform/web/web_keys.hpp"

namespace vk {

namespace {

constexpr int bytesPerPixel = 4;

std::uint64_t nowMs() {
    return static_cast<std::uint64_t>(web::nowMs());
}

}  // namespace

WebDevices::WebDevices() = default;

// ---- input ----

void WebDevices::pump() {
    for (web::Event event = web::nextEvent(); event.kind != web::EventKind::none;
         event = web::nextEvent()) {
        handle(event);
    }
    // A paste beyond what the queue holds: one beep for the keys dropped.
    if (keys_.takeOverflow()) beep();
}

void WebDevices::handle(const web::Event& event) {
    switch (event.kind) {
        case web::EventKind::key:
            handleKey(event);
            break;
        case web::EventKind::character:
            if (auto key = mapWebCharacter(static_cast<char32_t>(event.values[0]))) {
                keys_.push(std::move(*key));
            }
            break;
        case web::EventKind::move:
            pointer_.moveTo(event.values[0], event.values[1]);
            break;
        case web::EventKind::press:
            pointer_.moveTo(event.values[0], event.values[1]);
            pointer_.press(webButtonBit(event.values[2]));
            break;
        case web::EventKind::release:
            pointer_.moveTo(event.values[0], event.values[1]);
            pointer_.release(webButtonBit(event.values[2]));
            break;
        case web::EventKind::leave:
            pointer_.leave();
            break;
        case web::EventKind::none:
            return;
    }
    fresh_ = true;
}

void WebDevices::handleKey(const web::Event& event) {
    const std::string_view text = event.text;
    const std::size_t split = text.find('\n');
    const std::string_view key = text.substr(0, split);
    const std::string_view code =
        split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);
    WebKey mapped =
        mapWebKeyDown(key, code, static_cast<char32_t>(event.values[0]), event.values[1]);
    switch (mapped.kind) {
        case WebKey::Kind::key:
            keys_.push(std::move(mapped.key));
            break;
        case WebKey::Kind::userBreak:
            keys_.pushBreak();
            break;
        case WebKey::Kind::pause:
            keys_.pushPause();
            break;
        case WebKey::Kind::nothing:
            break;
    }
}

// The page queues events only while the program waits, so every read below looks at what the
// last wait brought.
std::string WebDevices::takeKey() {
    if (keys_.empty()) pump();
    return keys_.take();
}

bool WebDevices::takeBreak() {
    return keys_.takeBreak();
}

bool WebDevices::takePause() {
    return keys_.takePause();
}

void WebDevices::discardKeys() {
    pump();
    keys_.discard();
}

// ---- pointer and beep ----

int WebDevices::pointerReset() {
    pointer_.reset();
    pointerShown_ = false;
    return -1;  // the driver's "installed" status
}

void WebDevices::pointerShow() {
    pointerShown_ = true;
}

void WebDevices::pointerHide() {
    pointerShown_ = false;
}

PointerReading WebDevices::pointerRead() {
    pump();
    return pointer_.read(columns_);
}

void WebDevices::beep() {
    web::beep();
}

// ---- waiting and output ----

void WebDevices::idle(const TextScreen& screen) {
    pump();
    show(screen);
    if (fresh_ || keys_.interruptPending()) {
        fresh_ = false;
        return;
    }
    // Only a blinking cursor or character needs a wake-up; otherwise the page sleeps until the
    // next event.
    const std::optional<int> blink = msUntilBlinkChange(screen, nowMs());
    web::waitForEvent(blink ? std::max(*blink, 1) : -1);
    pump();
    fresh_ = false;
}

void WebDevices::show(const TextScreen& screen) {
    showPicture(screen);
    // After the picture, so that the first screen is drawn before the page lays out its text.
    showText(screen);
}

void WebDevices::showPicture(const TextScreen& screen) {
    const BlinkPhase phase = blinkPhaseAt(nowMs());
    const bool graphics = screen.mode() == 1;
    columns_ = screen.width();
    const RgbImage image =
        graphics
            ? rasterGraphics(screen, phase)
            : rasterText(screen, phase, pointerShown_ ? pointer_.cell(columns_) : std::nullopt);
    const std::span<const std::uint8_t> rgb = image.bytes();
    const std::size_t count = rgb.size() / 3;
    rgba_.resize(count * bytesPerPixel);
    for (std::size_t n = 0; n < count; ++n) {
        rgba_[n * 4] = rgb[n * 3];
        rgba_[n * 4 + 1] = rgb[n * 3 + 1];
        rgba_[n * 4 + 2] = rgb[n * 3 + 2];
        rgba_[n * 4 + 3] = 0xFF;
    }
    // On the graphics screen the pointer is the page's arrow; on the text screen, a cell.
    const bool arrow = graphics && pointerShown_;
    if (arrow == arrowPresented_ && rgba_ == presented_) return;
    presented_ = rgba_;
    arrowPresented_ = arrow;
    web::present(presented_.data(), image.width(), image.height(), arrow);
}

void WebDevices::showText(const TextScreen& screen) {
    // The text follows the screens' revisions and the cursor's row: unchanged, nothing to do.
    const std::array<std::uint64_t, 3> basis = {screen.revision(), screen.graphics().revision(),
                                                static_cast<std::uint64_t>(screen.cursor().row)};
    if (basis == textBasis_) return;
    textBasis_ = basis;
    ScreenText text = screenText(screen);
    if (text == textShown_) return;
    textShown_ = std::move(text);
    web::showText(joinedRows(textShown_).c_str(), textShown_.columns, textShown_.cursorRow,
                  curveLines(textShown_).c_str());
}

}  // namespace vk
