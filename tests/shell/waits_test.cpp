// Waits, typed-ahead keys, the pointer path and the user break, played through the script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/script_runner.hpp"
#include "support/shots.hpp"

namespace vk {
namespace {

using test::shotNamed;

// What the first rows of the screens told apart here begin with.
std::string screenOf(const Shot& shot) {
    // The state is tested first because the last screen stays visible after the program ends, and
    // its text would otherwise name that screen.
    if (shot.state == "exited") return "exited";
    // The option prompts on row 15 are looked for before the menu, whose test sees only the first
    // character of row 1. A screen with both the frame and a prompt therefore counts as the
    // option.
    if (shot.rows[14].find("Enter two known values") != std::string::npos) return "option 2";
    if (shot.rows[14].find("Enter resistor values") != std::string::npos) return "option 3";
    if (shot.rows[0].starts_with("╔")) return "menu";
    if (shot.rows[0].starts_with(" Basic electrical laws")) return "page 1";
    if (shot.rows[0].starts_with(" Transformers:")) return "page 2";
    return "other";
}

// `count` characters of a UTF-8 row from a 1-based column.
std::string cells(const std::string& row, int column, int count) {
    std::string out;
    int at = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, and only the others advance the column.
        // In "╔ab" the three bytes of the frame corner all count as column 1 and a is column 2, so
        // a character is copied whole or not at all.
        if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++at;
        if (at >= column && at < column + count) out.push_back(row[i]);
    }
    return out;
}

TEST(Waits, ScreensFollowTheScript) {
    struct Case {
        const char* name;
        const char* script;
        // runScript adds a shot of the final state, so this list has one entry more than the
        // script has {Shot} commands.
        std::vector<std::string> screens;  // shots a, b, c ... then end
    };
    // In "1xy2" the 1 opens page 1, x turns it, y returns to the menu and 2 opens option 2. In the
    // pause case the 2 only ends the pause and is lost, so the menu is still there for the 3.
    const Case cases[] = {
        {"typed-ahead keys end the next waits in order",
         "1x{Shot a}y{Shot b}",
         {"page 2", "menu", "menu"}},
        {"all typed ahead", "1xy2", {"option 2"}},
        {"a key before a click is taken first", "1{Click 13 1}{Shot a}", {"page 2", "page 2"}},
        {"a held button does not end the next wait",
         "{Press 5 1}{Shot a}{Shot b}",
         {"page 1", "page 1", "page 1"}},
        {"releasing and clicking again does",
         "{Press 5 1}{Release}{Shot a}{Click 1 1}{Shot b}",
         {"page 1", "page 2", "page 2"}},
        {"a key typed while the button is held ends the wait once released",
         "{Press 5 1}{Shot a}x{Shot b}{Release}{Shot c}",
         {"page 1", "page 1", "page 2", "page 2"}},
        {"right and middle clicks turn pages",
         "{Click 5 9 right}{Click 1 1 middle}{Shot a}",
         {"page 2", "page 2"}},
        {"a click during entry is passed over",
         "2{Shot a}{Click 13 1}{Shot b}",
         {"option 2", "option 2", "option 2"}},
        {"a move alone ends no wait", "{Move 13 1}{Shot a}", {"menu", "menu"}},
        {"the key that leaves page 2 selects nothing", "1x3{Shot a}", {"menu", "menu"}},
        {"pause drops the key that ends it",
         "{Shot a}{Pause}2{Shot b}3",
         {"menu", "menu", "option 3"}},
        {"a key typed ahead of a pause stays for the program",
         "2{Pause}x{Shot a}",
         {"option 2", "option 2"}},
    };
    for (const Case& c : cases) {
        const auto shots = runScript(c.script);
        std::vector<std::string> screens;
        for (const Shot& shot : shots) screens.push_back(screenOf(shot));
        // Comparing whole lists also catches a shot too many or too few.
        EXPECT_EQ(screens, c.screens) << c.name;
    }
}

TEST(UserBreak, ShowsBreakAtTheCursorAndEndsWithStatusZero) {
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"at the menu", "{Shot a}{Break}"},
        {"while an option waits", "1{Shot a}{Break}"},
        {"while an entry waits", "2{Shot a}{Break}"},
        {"Ctrl+C in an entry", "2{Shot a}{Ctrl+C}"},
        {"on the fault screen", "2\n1e38\n1e38\n{Shot a}{Break}"},
        {"while a button is held", "{Press 5 1}{Shot a}{Break}"},
        {"on the second reference page, cursor on row 25", "1x{Shot a}{Break}"},
    };
    for (const Case& c : cases) {
        const auto shots = runScript(c.script);
        const Shot& end = shots.back();
        EXPECT_EQ(end.state, "exited") << c.name;
        EXPECT_EQ(end.exitStatus, 0) << c.name;
        // Shot a is taken just before the break, so its cursor is where the break text must start.
        const TextPosition at = shotNamed(shots, "a").cursor;
        // The cursor counts from 1 and the rows from 0. cells is used because a menu row holds
        // frame characters of several bytes, which would throw off a plain substr. The 7 is the
        // length of *Break*.
        EXPECT_EQ(cells(end.rows[at.row - 1], at.column, 7), "*Break*")
            << c.name << " at " << at.row << "," << at.column;
        // Nothing scrolls: every other row stays as it was.
        const Shot& before = shotNamed(shots, "a");
        // The cursor's own row is left out since the break text changes it. On page two the text
        // fills columns 51 to 57 of row 25, so it neither wraps nor pushes the screen up.
        for (int row = 1; row <= 25; ++row) {
            if (row != at.row) {
                EXPECT_EQ(end.rows[row - 1], before.rows[row - 1]) << c.name << " row " << row;
            }
        }
    }
}

// The break overtakes the 1 typed before it. An idle menu has its cursor on row 15 and page 1 on
// row 25, so *Break* in row 1 shows that the program ended before waiting at either.
TEST(UserBreak, TypedAheadBreakEndsTheProgramBeforeItsKeys) {
    const auto shots = runScript("1{Break}");
    // The script takes no shot of its own, so the only one is the final state.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].state, "exited");
    EXPECT_NE(shots[0].rows[0].find("*Break*"), std::string::npos);
    EXPECT_EQ(screenOf(shots[0]), "exited");
}

}  // namespace
}  // namespace vk
