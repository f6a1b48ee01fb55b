/*
 * Runs the console in an SDL window: events become queued keys and pointer state, and the text or
 * graphics screen becomes a texture. Input is gathered by pump, which the take and read methods
 * call as needed, and idle ties it together by pumping, drawing and then waiting. fresh_ carries
 * news of input from handle to idle, and presentDue_ carries the need to redraw from events to
 * render. The uploaded copies of the pixels let render skip work when nothing changed.
 */
#include "platform/window/window_devices.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "console/text_screen.hpp"
#include "platform/window/window_keys.hpp"
#include "platform/window/window_render.hpp"

namespace vk {

namespace {

constexpr int idleLimitMs = 500;
constexpr int breakCheckMs = 10;  // how often takeBreak looks at the event queue
constexpr const char* title = "VOLT_KIT";
constexpr int pixelBytes = 4;

std::uint64_t nowMs() {
    return SDL_GetTicks64();
}

[[noreturn]] void fail(const char* what) {
    // The message is copied before SDL_Quit, which may discard it. The constructor calls this, and
    // a constructor that throws gets no destructor call, so SDL is shut down here.
    const std::string reason = SDL_GetError();
    SDL_Quit();
    throw WindowError(std::string(what) + (reason.empty() ? "" : ": " + reason));
}

// Drivers that show nothing: used only when asked for by name (tests, benchmarks).
bool invisibleDriverUnasked() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver != "dummy" && driver != "offscreen") return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // An unset variable or one naming another driver both count as not asked for.
    return asked == nullptr || driver != asked;
}

// The largest whole multiple of the text image that leaves a margin on the display.
int fittingScale() {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return 1;
    // For a 640 x 400 image on a usable area of 1920 x 1040, the width allows 1728 / 640 = 2 and
    // the height 936 / 400 = 2, so the scale is 2. A display too small for one whole image still
    // gets 1.
    const int scale =
        std::min(bounds.w * 9 / 10 / textImageWidth, bounds.h * 9 / 10 / textImageHeight);
    return std::max(scale, 1);
}

SDL_Texture* makeTexture(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture != nullptr) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

}  // namespace

WindowDevices::WindowDevices(const WindowOptions& options)
    : textPixels_(static_cast<std::size_t>(textImageWidth * textImageHeight)),
      graphicsPixels_(static_cast<std::size_t>(graphicsImageWidth * graphicsImageHeight)),
      beep_(std::make_unique<WindowBeep>()) {
    // Leave the desktop as it is: compositing stays on, the screen saver may run.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("cannot start the video system");
    if (invisibleDriverUnasked()) {
        // Sets the text that fail() picks up as the reason.
        SDL_SetError("no display (DISPLAY or WAYLAND_DISPLAY is not set)");
        fail("cannot open a window");
    }
    const int scale = options.scale > 0 ? options.scale : fittingScale();
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               textImageWidth * scale, textImageHeight * scale, flags);
    if (window_ == nullptr) fail("cannot open a window");
    SDL_SetWindowMinimumSize(window_, textImageWidth, textImageHeight);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    // A machine without a usable accelerated renderer can still draw in software.
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) fail("cannot draw in the window");
    // Square, sharp pixels: the screen is scaled by whole multiples, letterboxed in black.
    SDL_RenderSetLogicalSize(renderer_, textImageWidth, textImageHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    textTexture_ = makeTexture(renderer_, textImageWidth, textImageHeight);
    graphicsTexture_ = makeTexture(renderer_, graphicsImageWidth, graphicsImageHeight);
    if (textTexture_ == nullptr || graphicsTexture_ == nullptr) fail("cannot draw in the window");
    SDL_ShowCursor(SDL_DISABLE);
    // Records the cursor state just set, so that render calls SDL only on a change.
    systemCursor_ = SDL_DISABLE;
    SDL_StartTextInput();
}

WindowDevices::~WindowDevices() {
    // The beeper closes its audio device through SDL, so it must go before SDL_Quit; a member
    // destroyed in the usual way would go after it.
    beep_.reset();
    SDL_StopTextInput();
    SDL_DestroyTexture(graphicsTexture_);
    SDL_DestroyTexture(textTexture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

// ---- input ----

void WindowDevices::pump() {
    // Stamped here for pumpIfDue, so that a pump from any caller postpones the next timed one.
    lastPumpMs_ = nowMs();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    // A paste beyond what the queue holds: one beep for the keys dropped.
    if (keys_.takeOverflow()) beep();
}

// Limits how often frequent polling reaches SDL: calls less than 10 ms after the last pump use
// what is already queued.
void WindowDevices::pumpIfDue() {
    if (nowMs() - lastPumpMs_ >= breakCheckMs) pump();
}

void WindowDevices::handle(const SDL_Event& event) {
    // SDL sends a key press's text right after the press: only that text may be dropped.
    if (event.type != SDL_KEYDOWN && event.type != SDL_TEXTINPUT) dropText_ = false;
    switch (event.type) {
        case SDL_QUIT:
            keys_.pushClose();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    // SDL also sends SDL_QUIT when the last window is closed, so one click can
                    // reach pushClose twice.
                    keys_.pushClose();
                    break;
                case SDL_WINDOWEVENT_ENTER:
                    pointerInside_ = true;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    pointerInside_ = false;
                    break;
                default:
                    break;
            }
            // Exposing or resizing the window can spoil its contents although the screen's pixels
            // are the same, so a window event forces a redraw.
            presentDue_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // An empty copy differs from any image, so render uploads each texture again when it
            // is next drawn.
            textUploaded_.clear();
            graphicsUploaded_.clear();
            presentDue_ = true;
            break;
        case SDL_KEYDOWN:
            handleKeyDown(event.key);
            break;
        case SDL_TEXTINPUT:
            // The flag is used up by one text event; text after that is typed as usual.
            if (std::exchange(dropText_, false)) break;
            for (std::string& key : mapTextInput(event.text.text)) keys_.push(std::move(key));
            break;
        case SDL_MOUSEMOTION:
            pointerInside_ = true;
            // With a logical size set on the renderer, SDL reports mouse positions in image
            // pixels, whatever the window's size.
            pointer_.moveTo(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            pointer_.moveTo(event.button.x, event.button.y);
            pointer_.press(pointerButtonBit(event.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            pointer_.moveTo(event.button.x, event.button.y);
            pointer_.release(pointerButtonBit(event.button.button));
            break;
        default:
            // Returning here leaves fresh_ alone, so such an event does not make idle skip its
            // wait.
            return;  // nothing the program waits for
    }
    fresh_ = true;
}

void WindowDevices::handleKeyDown(const SDL_KeyboardEvent& event) {
    const WindowKey key = mapKeyDown(event.keysym.sym, event.keysym.scancode, event.keysym.mod);
    // Set anew by each key press, so a flag left by a press that produced no text does not outlive
    // the next press.
    dropText_ = key.dropsText;
    switch (key.kind) {
        case WindowKey::Kind::key:
            keys_.push(key.key);
            break;
        case WindowKey::Kind::userBreak:
            keys_.pushBreak();
            break;
        case WindowKey::Kind::pause:
            keys_.pushPause();
            break;
        case WindowKey::Kind::toggleFullScreen:
            // Without this test, holding the key down would flip the window back and forth.
            if (event.repeat == 0) toggleFullScreen();
            break;
        case WindowKey::Kind::nothing:
            break;
    }
}

void WindowDevices::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    presentDue_ = true;
}

std::string WindowDevices::takeKey() {
    // Keys already queued are handed out without looking at SDL; an empty queue pumps at once,
    // with no 10 ms limit.
    if (keys_.empty()) pump();
    return keys_.take();
}

bool WindowDevices::takeBreak() {
    pumpIfDue();
    return keys_.takeBreak();
}

bool WindowDevices::takePause() {
    pumpIfDue();
    return keys_.takePause();
}

void WindowDevices::discardKeys() {
    // Pumping first brings in keys still waiting in SDL's queue, which would otherwise turn up
    // after the discard.
    pump();
    keys_.discard();
}

// ---- pointer and beep ----

int WindowDevices::pointerReset() {
    pointer_.reset();
    pointerShown_ = false;
    return -1;  // the driver's "installed" status
}

void WindowDevices::pointerShow() {
    pointerShown_ = true;
}

void WindowDevices::pointerHide() {
    pointerShown_ = false;
}

PointerReading WindowDevices::pointerRead() {
    pumpIfDue();
    // Uses the width of the screen last drawn, so the reading matches what the user sees.
    return pointer_.read(columns_);
}

void WindowDevices::beep() {
    beep_->beep(nowMs());
}

// ---- waiting and output ----

int WindowDevices::idleTimeoutMs(const TextScreen& screen, std::uint64_t now) {
    int timeout = idleLimitMs;
    if (const auto blink = msUntilBlinkChange(screen, now)) timeout = std::min(timeout, *blink);
    if (const auto audio = beep_->service(now)) timeout = std::min(timeout, *audio);
    return std::max(timeout, 1);
}

void WindowDevices::idle(const TextScreen& screen) {
    pump();
    render(screen);
    // Input handled since the last idle may be what the program is waiting for, so control goes
    // back at once, with the screen already drawn.
    if (fresh_ || keys_.interruptPending()) {
        fresh_ = false;
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, idleTimeoutMs(screen, nowMs()))) {
        // SDL_WaitEventTimeout has removed this event from the queue, so it must be handled here;
        // pump then takes the ones behind it.
        handle(event);
        pump();
    }
    // The caller gets control now and can look at this input, so it must not cut the next wait
    // short as well.
    fresh_ = false;
}

// Draws into the pixel buffer of the current mode, uploads it if it differs from the texture, and
// presents only when something visible changed. Each mode keeps its own buffer, uploaded copy and
// texture.
void WindowDevices::render(const TextScreen& screen) {
    const BlinkPhase phase = blinkPhaseAt(nowMs());
    const bool graphics = screen.mode() == 1;
    // Kept for pointerRead, which has no screen to ask.
    columns_ = screen.width();
    std::vector<std::uint32_t>& pixels = graphics ? graphicsPixels_ : textPixels_;
    std::vector<std::uint32_t>& uploaded = graphics ? graphicsUploaded_ : textUploaded_;
    SDL_Texture* texture = graphics ? graphicsTexture_ : textTexture_;
    const int width = graphics ? graphicsImageWidth : textImageWidth;
    if (graphics) {
        renderGraphicsScreen(screen, phase, pixels);
    } else {
        const bool textPointer = pointerShown_ && pointerInside_;
        renderTextScreen(screen, phase, textPointer ? pointer_.cell(columns_) : std::nullopt,
                         pixels);
    }
    if (pixels != uploaded) {
        // The row length is given in bytes, four for each pixel.
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * pixelBytes);
        uploaded = pixels;
        presentDue_ = true;
    }
    // After a mode switch the texture may already be up to date while the window still shows the
    // other one, so the pixel comparison alone would miss the change.
    if (screen.mode() != modeShown_) {
        modeShown_ = screen.mode();
        presentDue_ = true;
    }
    // On the graphics screen the pointer is the system's arrow; on the text screen, a cell.
    const int cursor = graphics && pointerShown_ ? SDL_ENABLE : SDL_DISABLE;
    if (cursor != systemCursor_) {
        SDL_ShowCursor(cursor);
        systemCursor_ = cursor;
    }
    if (!presentDue_) return;
    // Black fills the borders that whole-number scaling leaves around the image.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    presentDue_ = false;
}

}  // namespace vk
