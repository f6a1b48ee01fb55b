// The menu, selection, fault screen and quit, played through the scripted platform.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/devices.hpp"
#include "platform/script/script_runner.hpp"
#include "shell/main_menu.hpp"
#include "shell/program.hpp"
#include "support/fake_devices.hpp"
#include "support/shots.hpp"

namespace vk {
namespace {

using test::shotNamed;

// Pads by byte count, so `inside` must be plain ASCII of at most 78 characters; a longer text
// would wrap the unsigned subtraction to a huge length. The finished row fills 80 columns but
// holds more than 80 bytes, because each frame character takes several bytes in UTF-8.
std::string framed(const std::string& inside) {
    return "║" + inside + std::string(78 - inside.size(), ' ') + "║";
}

// Row positions matter here as much as the text: after the border, a blank, the title and another
// blank, the nine items fall on rows 5 to 13. Blank rows then fill up to row 24, so that the lower
// border becomes row 25.
std::vector<std::string> menuRows() {
    std::string edge;
    for (int i = 0; i < 78; ++i) edge += "═";
    std::vector<std::string> rows = {"╔" + edge + "╗", framed("")};
    rows.push_back(framed("             VKIT 2.0 (Select option 1-9 with mouse or keyboard)"));
    rows.push_back(framed(""));
    for (const char* item : {
             "1. Electrical laws and formulas.",
             "2. Voltage, current, resistance and power calculations.",
             "3. Resistors in series and parallel and standard values.",
             "4. Voltage dividers (2 or 3 element).",
             "5. Reactance, resonance, and inductor Q factor.",
             "6. Instantaneous capacitor voltage (rise).",
             "7. Instantaneous inductor current (rise).",
             "8. Plot inductive response of series RLC circuit.",
             "9. Quit.",
         }) {
        rows.push_back(framed(std::string(10, ' ') + item));
    }
    while (rows.size() < 24) rows.push_back(framed(""));
    rows.push_back("╚" + edge + "╝");
    return rows;
}

// Compares the mode and the whole text, but neither colours nor cursor; tests that care about
// those check them separately.
bool isMenu(const Shot& shot) {
    return shot.mode == 0 && shot.rows == menuRows();
}

TEST(MainMenu, DrawsEveryRowInWhiteOnBlueAndLeavesTheCursorBelowIt) {
    const auto shots = runScript("{Shot menu}");
    const Shot& menu = shotNamed(shots, "menu");
    EXPECT_EQ(menu.rows, menuRows());
    EXPECT_EQ(menu.width, 80);
    // The cursor waits two rows below the last item, which is on row 13; an option that keeps the
    // menu on screen starts writing here.
    EXPECT_EQ(menu.cursor, (TextPosition{15, 1}));
    EXPECT_EQ(menu.state, "running");
    for (const auto& row : menu.attributes) {
        // The attribute holds the background in the high four bits and the foreground in the low
        // four: blue 1 and bright white 15 give 0x1F.
        EXPECT_EQ(row, std::vector<int>(80, 0x1F));
    }
}

TEST(MainMenu, OtherKeysAndClicksSelectNothing) {
    struct Case {
        const char* name;
        const char* script;
    };
    // Rows 4 and 14 are the nearest rows outside the items on 5 to 13, so they catch a range that
    // is off by one; rows 1 and 25 are the screen's edges.
    const Case cases[] = {
        {"zero", "0"},
        {"letter", "a"},
        {"blank", " "},
        {"arrow", "{Up}"},
        {"function key", "{F1}"},
        {"enter", "\n"},
        {"escape", "{Esc}"},
        {"row 4", "{Click 4 20}"},
        {"row 14", "{Click 14 1}"},
        {"row 1", "{Click 1 1}"},
        {"row 25", "{Click 25 80}"},
    };
    for (const Case& c : cases) {
        const auto shots = runScript(std::string(c.script) + "{Shot after}");
        EXPECT_TRUE(isMenu(shotNamed(shots, "after"))) << c.name;
        // An ignored key must not be echoed either, which would move the cursor.
        EXPECT_EQ(shotNamed(shots, "after").cursor, (TextPosition{15, 1})) << c.name;
    }
}

// Hands out one key at each wait and counts the screen operations in between: every one of
// them asks the platform for a pending break.
class KeyPerWaitDevices : public test::QuietDevices {
  public:
    // Thrown by idle() when the keys run out. It is the way out of runProgram, which would
    // otherwise go on waiting, and its own type tells this planned end from a real failure.
    struct Done {};

    explicit KeyPerWaitDevices(std::deque<std::string> keys) : keysToType_(std::move(keys)) {}

    // Gives each key out once. The explicit clear is needed because a moved-from string has no
    // guaranteed content, and an empty result has to mean that no key is waiting.
    std::string takeKey() override {
        std::string key = std::move(waiting_);
        waiting_.clear();
        return key;
    }
    // Serves only as a counter: it reports no break, so the program runs on undisturbed.
    bool takeBreak() override {
        ++operations_;
        return false;
    }
    void discardKeys() override { waiting_.clear(); }
    // Closes one counting interval and opens the next. The count is stored before the check for
    // remaining keys, so the final wait, which ends in Done, is recorded too.
    void idle(const TextScreen&) override {
        operationsPerWait.push_back(operations_);
        operations_ = 0;
        if (keysToType_.empty()) throw Done{};
        waiting_ = std::move(keysToType_.front());
        keysToType_.pop_front();
    }

    std::vector<int> operationsPerWait;

  private:
    std::deque<std::string> keysToType_;
    std::string waiting_;
    int operations_ = 0;
};

TEST(MainMenu, IgnoredKeysDoNotRedrawTheMenu) {
    // The arrow key is two characters beginning with a zero byte. The length 2 must be given, or
    // the string would end at that byte and be empty, meaning no key at all.
    KeyPerWaitDevices devices({"0", "a", " ", std::string("\0H", 2), "\x1B"});
    EXPECT_THROW(runProgram(devices), KeyPerWaitDevices::Done);
    const std::vector<int>& counts = devices.operationsPerWait;
    // Five keys make six waits: one before each key and a last one that finds none left. Entry 0
    // covers the first drawing, entries 1 to 5 what followed each ignored key.
    ASSERT_EQ(counts.size(), 6u);
    // Drawing the menu takes hundreds of screen operations; a wait pass only a few.
    ASSERT_GT(counts[0], 200);
    for (std::size_t i = 1; i < counts.size(); ++i) {
        EXPECT_LT(counts[i], 10) << "wait " << i;
    }
}

// A key, even a useless one, outranks the pointer: "x" on row 4 gives 0, while no key on row 4
// gives 1. Rows count from 0 here, unlike the script's clicks, so rows 4 to 12 map to choices 1 to
// 9, and 3 and 13 are the first misses on either side.
TEST(MainMenu, ChoiceComesFromTheDigitOrThePointerRow) {
    struct Case {
        std::string key;
        int row;
        int choice;
    };
    const std::string up("\0H", 2);
    const Case cases[] = {
        {"1", 0, 1}, {"9", 0, 9}, {"0", 12, 0}, {"x", 4, 0}, {up, 4, 0}, {"-", 6, 0},
        {"", 4, 1},  {"", 12, 9}, {"", 3, 0},   {"", 13, 0}, {"", 0, 0}, {"", 24, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menuChoice(c.key, static_cast<std::int16_t>(c.row)), c.choice)
            << "key '" << c.key << "' row " << c.row;
    }
}

TEST(MainMenu, TwoStartsOptionTwoBelowTheStillVisibleMenu) {
    const auto shots = runScript("2{Shot two}");
    const Shot& shot = shotNamed(shots, "two");
    const auto menu = menuRows();
    // Indexes 0 to 13 are screen rows 1 to 14, all above the place where the option begins to
    // write.
    for (int row = 0; row < 14; ++row) EXPECT_EQ(shot.rows[row], menu[row]) << row + 1;
    EXPECT_NE(shot.rows[14], menu[14]);  // the option's first line, row 15
    EXPECT_EQ(shot.rows[24], menu[24]);
}

TEST(MainMenu, ClickOnAnItemRowSelectsWhateverTheColumnAndButton) {
    struct Case {
        const char* click;
        bool quits;
    };
    // Row 13 is the quit item and row 6 is option 2. Columns 1 and 80 lie on the frame itself,
    // which counts as part of the item's row.
    const Case cases[] = {
        {"{Click 13 1}", true},         {"{Click 13 80}", true}, {"{Click 13 40 right}", true},
        {"{Click 13 40 middle}", true}, {"{Click 6 1}", false},
    };
    for (const Case& c : cases) {
        const auto shots = runScript(std::string(c.click) + "{Shot after}");
        const Shot& after = shotNamed(shots, "after");
        EXPECT_EQ(after.state, c.quits ? "exited" : "running") << c.click;
        // Still running is not enough, since an ignored click would look the same; the screen must
        // have changed as well.
        if (!c.quits) {
            EXPECT_FALSE(isMenu(after)) << c.click;
        }
    }
    // Row 5, column 1 (the frame) chooses option 1, whose page clears the screen.
    const auto pageShots = runScript("{Click 5 1}{Shot page}");
    const Shot& page = shotNamed(pageShots, "page");
    EXPECT_FALSE(isMenu(page));
    EXPECT_EQ(page.rows[0].substr(0, 36), " Basic electrical laws and formulas:");
}

TEST(MainMenu, QuitLeavesABlankBlueScreenAndStatusZero) {
    for (const char* script : {"9", "{Click 13 5}"}) {
        const auto shots = runScript(script);
        // The script asks for no shot, so the only one is the closing "end" shot that the runner
        // adds.
        ASSERT_EQ(shots.size(), 1u);
        const Shot& end = shots.back();
        EXPECT_EQ(end.name, "end");
        EXPECT_EQ(end.state, "exited");
        EXPECT_EQ(end.exitStatus, 0);
        EXPECT_EQ(end.cursor, (TextPosition{1, 1}));
        for (int row = 0; row < 25; ++row) {
            EXPECT_EQ(end.rows[row], std::string(80, ' ')) << script << " row " << row + 1;
            EXPECT_EQ(end.attributes[row], std::vector<int>(80, 0x1F)) << script;
        }
    }
}

TEST(MainMenu, ShotsAfterTheProgramEndedShowTheEndedScreen) {
    // The key after the shot reaches a program that has already ended, and must add neither a shot
    // nor an error.
    const auto shots = runScript("9{Shot gone}x");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].name, "gone");
    EXPECT_EQ(shots[0].state, "exited");
    EXPECT_EQ(shots[1].name, "end");
}

TEST(MainMenu, ReturnsToAFreshMenuAfterAnOption) {
    // The reference pages turn on any key; the key that leaves page 2 selects nothing.
    const auto shots = runScript("1ab{Shot back}");
    EXPECT_TRUE(isMenu(shotNamed(shots, "back")));
}

TEST(FaultScreen, ShowsTwoLinesOnTheCharacterScreenAndAnyKeyLeadsBack) {
    // Option 2: power = 1e38 * 1e38 overflows its 32-bit store.
    const auto shots = runScript("2\n1e38\n1e38\n{Shot fault}q{Shot menu}");
    const Shot& fault = shotNamed(shots, "fault");
    EXPECT_EQ(fault.mode, 0);
    EXPECT_EQ(fault.rows[0], "Data invalid or out of range," + std::string(51, ' '));
    EXPECT_EQ(fault.rows[1], "press <ENTER> or click mouse to resume." + std::string(41, ' '));
    for (int row = 2; row < 25; ++row) EXPECT_EQ(fault.rows[row], std::string(80, ' '));
    // Column 71 lies far beyond the 29 characters of the message, so this checks that the cleared
    // blanks carry the colours too.
    EXPECT_EQ(fault.attributes[0][70], 0x1F);
    // The second line is 39 characters long and the cursor stays right behind it, with no line end
    // after the text.
    EXPECT_EQ(fault.cursor, (TextPosition{2, 40}));
    EXPECT_TRUE(isMenu(shotNamed(shots, "menu")));
}

TEST(FaultScreen, ShowsTwoLinesOnTheGraphicsScreenAndAClickLeadsBack) {
    // Option 8: a resistance of 1e38 overflows its 32-bit label on the graphics screen.
    const auto shots = runScript("81\n1\n1e38\n{Shot fault}{Click 20 20}{Shot menu}");
    const Shot& fault = shotNamed(shots, "fault");
    EXPECT_EQ(fault.mode, 1);
    // The fault screen keeps the graphics mode, so its rows have 40 columns; the longer line, 39
    // characters, just fits.
    EXPECT_EQ(fault.width, 40);
    EXPECT_EQ(fault.rows[0], "Data invalid or out of range,           ");
    EXPECT_EQ(fault.rows[1], "press <ENTER> or click mouse to resume. ");
    for (int row = 2; row < 25; ++row) EXPECT_EQ(fault.rows[row], std::string(40, ' '));
    EXPECT_TRUE(isMenu(shotNamed(shots, "menu")));
}

TEST(MainMenu, WorksByKeysAloneWithoutAPointer) {
    ScriptOptions options;
    options.pointer = false;
    // With a pointer, the click on row 13 would quit and the press on row 5 would open option 1.
    // Both shots must still show the menu, and only the typed 9 ends the run.
    const auto shots = runScript("{Click 13 1}{Shot a}{Press 5 1}{Shot b}{Release}9", options);
    EXPECT_TRUE(isMenu(shotNamed(shots, "a")));
    EXPECT_TRUE(isMenu(shotNamed(shots, "b")));
    EXPECT_EQ(shots.back().state, "exited");
}

}  // namespace
}  // namespace vk
