#include "platform/web/web_devices.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>
#include <utility>

#include "platform/raster/screen_raster.hpp"
#include "platform/script/script_devices.hpp"
#include "platform/web/web_bridge.hpp"
#include "platform/web/web_keys.hpp"

namespace vk {

namespace {

constexpr int bytesPerPixel = 4;
// A replay yields to the browser this often, so that the page shows it and stays responsive.
constexpr double replayYieldMs = 50;
// A replay has no time limit of its own.
constexpr double replayTimeoutSeconds = 1e12;

std::uint64_t nowMs() {
    return static_cast<std::uint64_t>(web::nowMs());
}

std::unique_ptr<ScriptDevices> replayDevices(std::optional<std::string> script) {
    if (!script) return nullptr;
    ScriptOptions options;
    options.timeoutSeconds = replayTimeoutSeconds;
    return std::make_unique<ScriptDevices>(
        KeyScriptReader(std::move(*script)), options, [](const Shot&, const TextScreen&) {},
        [] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::duration<double, std::milli>(web::nowMs()));
        });
}

void toRgba(const RgbImage& image, std::vector<std::uint8_t>& rgba) {
    const std::span<const std::uint8_t> rgb = image.bytes();
    const std::size_t count = rgb.size() / 3;
    rgba.resize(count * bytesPerPixel);
    for (std::size_t n = 0; n < count; ++n) {
        rgba[n * 4] = rgb[n * 3];
        rgba[n * 4 + 1] = rgb[n * 3 + 1];
        rgba[n * 4 + 2] = rgb[n * 3 + 2];
        rgba[n * 4 + 3] = 0xFF;
    }
}

// The smallest rectangle holding every pixel in which two images of the same size differ; none
// when they are the same.
std::optional<web::Patch> changedPart(const std::vector<std::uint8_t>& before,
                                      const std::vector<std::uint8_t>& after, int width) {
    const int height = static_cast<int>(after.size()) / (width * bytesPerPixel);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
    int top = height;
    int bottom = -1;
    int left = width;
    int right = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* a = before.data() + y * rowBytes;
        const std::uint8_t* b = after.data() + y * rowBytes;
        if (std::equal(a, a + rowBytes, b)) continue;
        top = std::min(top, y);
        bottom = y;
        int x = 0;
        while (std::equal(a + x * 4, a + x * 4 + 4, b + x * 4)) ++x;
        left = std::min(left, x);
        x = width - 1;
        while (std::equal(a + x * 4, a + x * 4 + 4, b + x * 4)) --x;
        right = std::max(right, x);
    }
    if (bottom < 0) return std::nullopt;
    return web::Patch{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

WebDevices::WebDevices(std::optional<std::string> replay)
    : replay_(replayDevices(replay)), record_(replay.value_or("")) {}

WebDevices::~WebDevices() = default;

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
                record_.key(*key);
                keys_.push(std::move(*key));
            }
            break;
        case web::EventKind::move:
        case web::EventKind::press:
        case web::EventKind::release:
        case web::EventKind::leave:
            handlePointer(event);
            break;
        case web::EventKind::picture:
            if (shown_) sendPicture(*shown_);
            return;
        case web::EventKind::restart:  // only once the program has ended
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
            record_.key(mapped.key);
            keys_.push(std::move(mapped.key));
            break;
        case WebKey::Kind::userBreak:
            record_.userBreak();
            keys_.pushBreak();
            break;
        case WebKey::Kind::pause:
            record_.pause();
            keys_.pushPause();
            break;
        case WebKey::Kind::nothing:
            break;
    }
}

void WebDevices::handlePointer(const web::Event& event) {
    pointerLive_ = true;
    if (event.kind == web::EventKind::leave) {
        pointer_.leave();
        return;
    }
    pointer_.moveTo(event.values[0], event.values[1]);
    const TextPosition cell = *pointer_.cell(columns_);
    const int bit = webButtonBit(event.values[2]);
    switch (event.kind) {
        case web::EventKind::press:
            pointer_.press(bit);
            record_.press(cell, bit);
            buttonsHeld_ |= bit;
            break;
        case web::EventKind::release:
            pointer_.release(bit);
            // A script lets all buttons go at once.
            if ((buttonsHeld_ & bit) != 0 && (buttonsHeld_ &= ~bit) == 0) record_.release();
            break;
        default:
            record_.move(cell);
            break;
    }
}

// The page queues events only while the program waits, so every read below looks at what the
// last wait brought. Until a replay has been played the page's input waits behind it; after,
// the keys the replay left queued come first.
std::string WebDevices::takeKey() {
    if (replay_) {
        std::string key = replay_->takeKey();
        if (!key.empty() || replaying()) return key;
    }
    if (keys_.empty()) pump();
    return keys_.take();
}

bool WebDevices::takeBreak() {
    if (replay_ && replay_->takeBreak()) return true;
    return !replaying() && keys_.takeBreak();
}

bool WebDevices::takePause() {
    if (replay_ && replay_->takePause()) return true;
    return !replaying() && keys_.takePause();
}

void WebDevices::discardKeys() {
    if (replay_) replay_->discardKeys();
    if (replaying()) return;
    pump();
    keys_.discard();
}

// ---- pointer and beep ----

int WebDevices::pointerReset() {
    if (replay_) replay_->pointerReset();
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
    if (replaying()) return replay_->pointerRead();
    pump();
    if (replay_ && !pointerLive_) return replay_->pointerRead();
    return pointer_.read(columns_);
}

void WebDevices::beep() {
    web::beep();
}

// ---- waiting and output ----

void WebDevices::idle(const TextScreen& screen) {
    if (replaying()) {
        replayPlayed_ = replay_->scriptPlayed();
        if (!replayPlayed_) {
            replay_->idle(screen);
            if (web::nowMs() - lastYieldMs_ >= replayYieldMs) {
                show(screen);
                web::yieldToBrowser();
                lastYieldMs_ = web::nowMs();
            }
            return;
        }
    }
    pump();
    show(screen);
    if (fresh_ || keys_.interruptPending()) {
        fresh_ = false;
        return;
    }
    publishRecord();
    // Only a blinking cursor or character needs a wake-up; otherwise the page sleeps until the
    // next event.
    const std::optional<int> blink = msUntilBlinkChange(screen, nowMs());
    web::waitForEvent(blink ? std::max(*blink, 1) : -1);
    pump();
    fresh_ = false;
}

void WebDevices::publishRecord() {
    std::string script = record_.script();
    if (published_ == script) return;
    web::recorded(script, static_cast<int>(record_.link()));
    published_ = std::move(script);
}

void WebDevices::waitForRestart(const TextScreen& screen) {
    for (;;) {
        web::Event event = web::nextEvent();
        if (event.kind == web::EventKind::none) {
            web::waitForEvent(-1);
            continue;
        }
        if (event.kind == web::EventKind::restart) return;
        if (event.kind == web::EventKind::picture) sendPicture(screen);
    }
}

void WebDevices::sendPicture(const TextScreen& screen) {
    const RgbImage image = rasterStill(screen);
    std::vector<std::uint8_t> rgba;
    toRgba(image, rgba);
    web::picture(rgba.data(), image.width(), image.height());
}

void WebDevices::show(const TextScreen& screen) {
    shown_ = &screen;
    showPicture(screen);
    // After the picture, so that the first screen is drawn before the page lays out its text.
    showText(screen);
}

void WebDevices::showPicture(const TextScreen& screen) {
    const BlinkPhase phase = blinkPhaseAt(nowMs());
    const bool graphics = screen.mode() == 1;
    columns_ = screen.width();
    // The pointer's cell is where the page's pointer is; a replayed pointer shows none.
    const std::optional<TextPosition> pointerCell =
        pointerShown_ && pointerLive_ ? pointer_.cell(columns_) : std::nullopt;
    const RgbImage image =
        graphics ? rasterGraphics(screen, phase) : rasterText(screen, phase, pointerCell);
    toRgba(image, rgba_);
    // On the graphics screen the pointer is the page's arrow; on the text screen, a cell.
    const bool arrow = graphics && pointerShown_;
    std::optional<web::Patch> patch;
    if (presentedWidth_ != image.width() || presented_.size() != rgba_.size()) {
        patch = web::Patch{0, 0, image.width(), image.height()};
    } else {
        patch = changedPart(presented_, rgba_, image.width());
        if (!patch && arrow == arrowPresented_) return;
        if (!patch) patch = web::Patch{0, 0, 0, 0};
    }
    presented_ = rgba_;
    presentedWidth_ = image.width();
    arrowPresented_ = arrow;
    // Only the changed rectangle goes to the page: a blinking cursor redraws its cell alone.
    const std::size_t rowBytes = static_cast<std::size_t>(patch->width) * bytesPerPixel;
    patch_.resize(rowBytes * static_cast<std::size_t>(patch->height));
    for (int y = 0; y < patch->height; ++y) {
        const std::uint8_t* from = rgba_.data() + (static_cast<std::size_t>(patch->y + y) *
                                                       static_cast<std::size_t>(image.width()) +
                                                   static_cast<std::size_t>(patch->x)) *
                                                      bytesPerPixel;
        std::copy(from, from + rowBytes, patch_.data() + y * rowBytes);
    }
    web::present(patch_.data(), image.width(), image.height(), *patch, arrow);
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
