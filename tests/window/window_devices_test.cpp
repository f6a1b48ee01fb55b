// The whole program in a window on SDL's dummy video driver, fed with synthetic events; what
// the window shows; waiting; the beep with and without audio.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_screen.hpp"
#include "platform/window/window_beep.hpp"
#include "platform/window/window_devices.hpp"
#include "platform/window/window_render.hpp"
#include "shell/program.hpp"

namespace vk {
namespace {

// Drives the program through a window on SDL's dummy drivers: a test queues SDL events, runProgram
// takes them through the devices, and the rows copied as it leaves are searched for the expected
// text. SDL's event queue is the state shared by the tests' helpers and the devices, so the order
// in which events are pushed is the order of the user's actions. The later tests leave the program
// out and call waiting, pointer and beep directly. The driver names must be in the environment
// before SDL starts its video or audio.
constexpr int testScale = 2;

// SDL copies the event into its queue, so the local may go out of scope at once.
void pushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// The window closed by its user as soon as the program waits with nothing left to take; or
// events held back until the program first waits, so they do not depend on how fast it draws.
class ClosedWhenIdle : public WindowDevices {
  public:
    using WindowDevices::WindowDevices;
    // Set by a test whose input ends while the program still asks for more; without it that run
    // would go on waiting.
    bool closeWhenIdle = false;
    // Pushed once: the first wait empties the list.
    std::vector<SDL_Event> atFirstWait;
    // The events are pushed before the base class waits, so that wait already finds them and need
    // not run to its time-out.
    void idle(const TextScreen& screen) override {
        if (closeWhenIdle) pushQuit();
        for (SDL_Event& event : atFirstWait) SDL_PushEvent(&event);
        atFirstWait.clear();
        WindowDevices::idle(screen);
    }
};

class WindowDevicesTest : public ::testing::Test {
  protected:
    // Runs once, before the first fixture object and so before its devices_ exists. The last
    // argument 1 replaces a value already in the environment, so a driver set there cannot take
    // over.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // Built anew for each test, as googletest makes a new fixture object each time; the events
    // below carry the ID of its window.
    ClosedWhenIdle devices_{WindowOptions{testScale, false}};

    // SDL_PushEvent returns 1 only when the event was queued, 0 when it was filtered out. A failed
    // ASSERT leaves just this helper: the test is marked failed but runs on.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // A keystroke as SDL reports it: the key press, then its text.
    void type(const char* utf8) {
        // This press names no key, so the character can come only from the text event after it.
        press(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KMOD_NONE);
        text(utf8);
    }

    void text(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(devices_.window());
        // Copies at most size - 1 bytes; the event starts zeroed, so the text stays terminated
        // even when cut.
        std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
        push(event);
    }

    void press(SDL_Keycode key, SDL_Scancode scanCode, Uint16 modifiers) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(devices_.window());
        event.key.state = SDL_PRESSED;
        // SDL's order is scan code, key code, modifiers, the first two being the reverse of this
        // method's parameters.
        event.key.keysym = {scanCode, key, modifiers, 0};
        push(event);
    }

    // A click on a text cell (from 1), given in window pixels.
    void click(TextPosition at, Uint8 button) {
        // Aims at the middle of an 8x16 cell: row 13, column 30 gives x = (29 * 8 + 4) * 2 = 472
        // and y = (12 * 16 + 8) * 2 = 400.
        const int x = ((at.column - 1) * 8 + 4) * testScale;
        const int y = ((at.row - 1) * 16 + 8) * testScale;
        // Press and release are both queued before the program reads either, so the button is
        // already up when the click is looked at.
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.windowID = SDL_GetWindowID(devices_.window());
            event.button.button = button;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
            push(event);
        }
    }

    // Runs the whole program; returns its status, and the screen rows as it leaves.
    int run(std::vector<std::string>* rows) {
        // Screen row r lands at index r - 1, so rows[14] is screen row 15. The characters are the
        // screen's own codes, not UTF-8.
        return runProgram(devices_, [&](const TextScreen& screen, std::optional<int>) {
            rows->assign(TextScreen::rows, {});
            for (int row = 1; row <= TextScreen::rows; ++row) {
                for (int column = 1; column <= screen.width(); ++column) {
                    (*rows)[row - 1].push_back(
                        static_cast<char>(screen.cell({row, column}).character));
                }
            }
        });
    }

    // Looks at each row by itself, so a text that wraps onto the next row is not found.
    static bool shows(const std::vector<std::string>& rows, std::string_view text) {
        for (const std::string& row : rows) {
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(WindowDevicesTest, NineAtTheMenuQuits) {
    type("9");
    std::vector<std::string> rows;
    EXPECT_EQ(run(&rows), 0);
    EXPECT_FALSE(devices_.keyboardBreakTaken());
    // Also requires a width of 80 columns, since a shorter row of blanks would not be equal.
    EXPECT_EQ(rows[14], std::string(80, ' ')) << "quit clears the screen";
}

TEST_F(WindowDevicesTest, ClickOnTheQuitLineQuits) {
    // No key is queued, so the click alone has to end the run.
    click({13, 30}, SDL_BUTTON_RIGHT);
    std::vector<std::string> rows;
    EXPECT_EQ(run(&rows), 0);
    EXPECT_FALSE(devices_.keyboardBreakTaken());
}

TEST_F(WindowDevicesTest, OptionTwoComputesFromTypedValuesUntilTheWindowCloses) {
    // Voltage 12, current 2: resistance 6 and power 24; the window closes while it waits.
    type("2");
    type("1");
    type("2");
    press(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE);
    type("2");
    // The keypad's Enter must end an entry like the main one, even with Num Lock on.
    press(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM);
    // The quit goes behind whatever is still queued, so the typed values are used first.
    devices_.closeWhenIdle = true;
    std::vector<std::string> rows;
    EXPECT_EQ(run(&rows), 0);
    // The leading blank matters: "2.0000" alone would also be found inside "12.0000".
    for (const char* value : {"12.0000", " 2.0000", " 6.0000", "24.0000"}) {
        EXPECT_TRUE(shows(rows, value)) << value;
    }
    EXPECT_TRUE(shows(rows, "Resistance (Ohms) = *Break*")) << "where the entry waited";
    EXPECT_TRUE(devices_.closeRequested());
    // Closing the window prints the same *Break* but is not counted as a break from the keyboard.
    EXPECT_FALSE(devices_.keyboardBreakTaken());
}

TEST_F(WindowDevicesTest, CtrlBreakAtTheMenuShowsBreakAndEnds) {
    SDL_Event ctrlBreak{};
    ctrlBreak.type = SDL_KEYDOWN;
    ctrlBreak.key.windowID = SDL_GetWindowID(devices_.window());
    ctrlBreak.key.state = SDL_PRESSED;
    ctrlBreak.key.keysym = {SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, 0};
    // Held back until the menu is drawn and waiting, so that the cursor position checked below is
    // settled.
    devices_.atFirstWait.push_back(ctrlBreak);
    std::vector<std::string> rows;
    EXPECT_EQ(run(&rows), 0);
    EXPECT_TRUE(devices_.keyboardBreakTaken());
    EXPECT_EQ(rows[14].substr(0, 7), "*Break*") << "at the cursor the menu left";
}

TEST_F(WindowDevicesTest, CtrlCDuringAnEntryIsTheUserBreak) {
    type("2");
    type("1");
    press(SDLK_c, SDL_SCANCODE_C, KMOD_RCTRL);
    text("c");  // the text event of the same keystroke never reaches the program
    std::vector<std::string> rows;
    EXPECT_EQ(run(&rows), 0);
    EXPECT_TRUE(devices_.keyboardBreakTaken());
    EXPECT_TRUE(shows(rows, "*Break*"));
    EXPECT_FALSE(shows(rows, "1c")) << "no c typed";
}

TEST_F(WindowDevicesTest, PauseWaitsForAKeyThatIsDropped) {
    // Had the 2 reached the menu, it would have opened option two and the 9 would have been typed
    // into an entry.
    press(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_NONE);
    type("2");  // ends the pause and is dropped
    type("9");
    std::vector<std::string> rows;
    EXPECT_EQ(run(&rows), 0);
    EXPECT_EQ(rows[14], std::string(80, ' ')) << "9 quit at once: the 2 chose nothing";
}

TEST_F(WindowDevicesTest, WindowShowsTheScreenScaledSharp) {
    TextScreen screen;
    screen.setColors(15, 1);
    screen.clearScreen();
    screen.printText("VOLT_KIT", ItemEnd::stay);
    // The last cell is filled so that a wrong size or offset shows at the right and bottom edges
    // too.
    screen.locate(25, 80);
    screen.putCharacter(188);
    devices_.idle(screen);

    std::vector<std::uint32_t> expected(textImageWidth * textImageHeight);
    // The expected image comes from the program's own renderer, so this part checks only the way
    // from image to window; the glyphs are not checked here.
    renderTextScreen(screen, {}, std::nullopt, expected);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(devices_.renderer(), &width, &height);
    ASSERT_EQ(width, textImageWidth * testScale);
    ASSERT_EQ(height, textImageHeight * testScale);
    std::vector<std::uint32_t> shown(static_cast<std::size_t>(width * height));
    ASSERT_EQ(SDL_RenderReadPixels(devices_.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                   shown.data(), width * 4),
              0)
        << SDL_GetError();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The alpha read back is forced to opaque, as only the colours count. Integer division
            // maps each 2x2 block to one image pixel: window pixel 5,3 is compared with image
            // pixel 2,1.
            ASSERT_EQ(shown[y * width + x] | 0xFF000000u,
                      expected[(y / testScale) * textImageWidth + x / testScale])
                << x << "," << y;
        }
    }

    screen.setScreenMode(1);
    screen.setColors(1, 1);
    // BM moves without drawing and R319 draws to the right, so the line fills the top row from 0
    // to 319.
    screen.drawString("BM0,0 R319");
    devices_.idle(screen);
    ASSERT_EQ(SDL_RenderReadPixels(devices_.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                   shown.data(), width * 4),
              0);
    // One graphics pixel covers 2x2 text-image pixels, each testScale wide.
    const std::uint32_t line = argbOf(screen.graphics().shownColor(3));
    const std::uint32_t background = argbOf(screen.graphics().shownColor(0));
    EXPECT_EQ(shown[0] | 0xFF000000u, line);
    // The line is 2 * 2 = 4 window rows high: row 3 is its last, row 4 already background.
    EXPECT_EQ(shown[(2 * testScale - 1) * width + width - 1] | 0xFF000000u, line);
    EXPECT_EQ(shown[(2 * testScale) * width] | 0xFF000000u, background) << "below the line";
}

TEST_F(WindowDevicesTest, IdleBlocksUntilInputOrTimeOut) {
    TextScreen screen;
    // Left in the queue, those events would end the wait measured next too early.
    devices_.idle(screen);  // takes the window's own start-up events
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    devices_.idle(screen);
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(400)) << "nothing blinks: a long wait";
    EXPECT_LT(waited, std::chrono::seconds(5));

    type("x");
    start = Clock::now();
    devices_.idle(screen);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(devices_.takeKey(), "x");
    // An empty string means no key is waiting: the x is handed out once.
    EXPECT_EQ(devices_.takeKey(), "");
}

TEST_F(WindowDevicesTest, PointerReportsPresenceAndReadsClicks) {
    EXPECT_NE(devices_.pointerReset(), 0);
    click({5, 3}, SDL_BUTTON_LEFT);
    devices_.discardKeys();  // takes the waiting events
    const PointerReading reading = devices_.pointerRead();
    // Units count from 0, eight to a cell: row 5 gives 32, column 3 gives 16.
    EXPECT_EQ(reading.y, 4 * 8);
    EXPECT_EQ(reading.x, 2 * 8);
    EXPECT_EQ(reading.buttons, 1) << "a quick click is not lost";
    // The first reading used up the remembered click.
    EXPECT_EQ(devices_.pointerRead().buttons, 0);
}

struct BeepCase {
    const char* name;
    const char* audioDriver;
    // Whether a device is expected to be open after the beep.
    bool sounds;
};

TEST(WindowBeep, ToneClosesAudioAfterwardsAndNoDeviceIsNoFault) {
    const BeepCase cases[] = {
        {"dummy audio", "dummy", true},
        {"no audio driver", "no-such-driver", false},
    };
    for (const BeepCase& c : cases) {
        setenv("SDL_AUDIODRIVER", c.audioDriver, 1);
        // Starts SDL without audio, so a device can open only if the beep starts audio itself.
        ASSERT_EQ(SDL_Init(0), 0);
        {
            // The inner block destroys the beep before SDL_Quit runs.
            WindowBeep beep;
            beep.beep(SDL_GetTicks64());
            beep.beep(SDL_GetTicks64());  // again while sounding
            EXPECT_EQ(beep.deviceOpen(), c.sounds) << c.name;
            const std::uint64_t start = SDL_GetTicks64();
            // Ends when service reports nothing left to play; the limit of 3 seconds keeps a tone
            // that never ends from hanging the test.
            while (beep.service(SDL_GetTicks64()) && SDL_GetTicks64() - start < 3000) {
                SDL_Delay(20);
            }
            EXPECT_FALSE(beep.deviceOpen()) << c.name << ": closed once played";
        }
        // Shuts SDL down so that the next case picks its audio driver afresh.
        SDL_Quit();
    }
    // The environment belongs to the whole process, so the fixture's value is put back for tests
    // that run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace vk
