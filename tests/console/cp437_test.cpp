/*
 * Checks the mapping between code page 437 bytes and Unicode characters in both directions, and
 * the UTF-8 text built from it.
 */
#include "console/cp437.hpp"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(Cp437, FrameCharactersAndGlyphs) {
    struct Case {
        std::uint8_t code;
        char32_t character;
    };
    for (const Case c :
         {Case{186, U'\u2551'}, Case{187, U'\u2557'}, Case{188, U'\u255D'}, Case{200, U'\u255A'},
          Case{201, U'\u2554'}, Case{205, U'\u2550'}, Case{1, U'\u263A'}, Case{31, U'\u25BC'},
          Case{127, U'\u2302'}, Case{'A', U'A'}, Case{0x9E, U'\u20A7'}, Case{0xE6, U'\u00B5'},
          Case{0xFF, U'\u00A0'}}) {
        EXPECT_EQ(cp437ToUnicode(c.code), c.character) << int(c.code);
    }
}

TEST(Cp437, EveryCodeComesBackFromItsCharacter) {
    // Starts at 1 because code 0 is shown as a blank, and a blank maps back to 32.
    for (int code = 1; code < 256; ++code) {
        const auto back = unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code)));
        // Stops the test here when there is no code, since the next line reads the optional's
        // value.
        ASSERT_TRUE(back.has_value()) << code;
        EXPECT_EQ(*back, code);
    }
    EXPECT_EQ(unicodeToCp437(U' '), 32);
    EXPECT_EQ(unicodeToCp437(U'\u03B2'), 0xE1);
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign has no code
}

TEST(Cp437, CodesToUtf8) {
    EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB R1"), "\u2554\u2550\u2557 R1");
    EXPECT_EQ(cp437ToUtf8(std::string(1, '\0')), " ");
    std::string out;
    // Characters above U+FFFF need the four-byte form, which no code page 437 character reaches.
    appendUtf8(out, U'\U0001F600');
    EXPECT_EQ(out, "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace vk
