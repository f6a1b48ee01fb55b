// Random key-and-click scripts through the whole program: it never crashes or hangs, and every
// shot is a whole screen of a program that waits or has ended cleanly.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "platform/script/script_runner.hpp"

namespace vk {
namespace {

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. The frame
// character "║" is the bytes E2 95 91 and counts once, so a menu row measures 80 although it has
// more bytes.
int characterCount(const std::string& utf8) {
    int count = 0;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

// The seed alone determines the random draws, so a failing script can be made again from its
// number.
class ScriptMaker {
  public:
    explicit ScriptMaker(std::uint32_t seed) : random_(seed) {}

    std::string script() {
        std::string text;
        const int events = 1 + below(60);
        for (int i = 0; i < events; ++i) text += event(i);
        return text;
    }

  private:
    // Returns 0 to n - 1; n must be positive, as the remainder by zero is undefined.
    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

    std::string place() {
        return std::to_string(1 + below(25)) + " " + std::to_string(1 + below(80));
    }

    // One draw from 0 to 99 picks the kind of event, and each limit is cumulative: 37 to 59, for
    // instance, gives the named keys 23 percent. The index keeps shot names distinct within a
    // script.
    std::string event(int index) {
        static constexpr std::array<const char*, 24> keys = {
            "{Enter}", "{Esc}",   "{Bksp}", "{Tab}",  "{Del}", "{Ins}",  "{Home}",   "{End}",
            "{Left}",  "{Right}", "{Up}",   "{Down}", "{F1}",  "{PgDn}", "{Ctrl+K}", "{Ctrl+R}",
            "{Alt+X}", "\n",      "\n",     ".",      "-",     "e",      "E",        "{{"};
        static constexpr std::array<const char*, 3> buttons = {"", " right", " middle"};
        const int kind = below(100);
        if (kind < 35) return std::string(1, static_cast<char>('0' + below(9)));  // no 9: quit
        // Quitting is kept rare so that scripts get the chance to go deep into the options before
        // the program ends.
        if (kind < 37) return "9";
        if (kind < 60) return keys[static_cast<std::size_t>(below(keys.size()))];
        if (kind < 70) return std::string(1, static_cast<char>('a' + below(26)));
        if (kind < 82)
            return "{Click " + place() + buttons[static_cast<std::size_t>(below(3))] + "}";
        if (kind < 86) return "{Press " + place() + "}";
        if (kind < 90) return "{Release}";
        if (kind < 93) return "{Move " + place() + "}";
        if (kind < 94) return "{Pause}";
        if (kind < 95) return below(4) == 0 ? "{Break}" : "{Ctrl+C}";
        return "{Shot s" + std::to_string(index) + "}";
    }

    std::mt19937 random_;
};

TEST(Monkey, RandomScriptsAlwaysEndOnAWholeScreen) {
    constexpr int scripts = 5000;
    for (int n = 0; n < scripts; ++n) {
        const std::string script = ScriptMaker(20240601u + static_cast<std::uint32_t>(n)).script();
        SCOPED_TRACE("script " + std::to_string(n) + ": " + script);
        // Declared outside the assertion, because the macro runs its statement in a block of its
        // own and the shots are needed afterwards.
        std::vector<Shot> shots;
        ASSERT_NO_THROW(shots = runScript(script));
        ASSERT_FALSE(shots.empty());
        EXPECT_EQ(shots.back().name, "end");
        for (const Shot& shot : shots) {
            ASSERT_TRUE(shot.state == "running" || shot.state == "exited") << shot.state;
            // A script may quit early, by key or by click, so an ended program is accepted as long
            // as its status is 0.
            if (shot.state == "exited") {
                EXPECT_EQ(shot.exitStatus, 0);
            }
            ASSERT_EQ(shot.width, shot.mode == 0 ? 80 : 40);
            ASSERT_EQ(shot.rows.size(), 25u);
            for (const std::string& row : shot.rows) ASSERT_EQ(characterCount(row), shot.width);
            EXPECT_GE(shot.cursor.row, 1);
            EXPECT_LE(shot.cursor.row, 25);
            EXPECT_GE(shot.cursor.column, 1);
            // The limit is one past the width, which allows for a cursor standing just behind a
            // character in the last column.
            EXPECT_LE(shot.cursor.column, shot.width + 1);
        }
    }
}

}  // namespace
}  // namespace vk
