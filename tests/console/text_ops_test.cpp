/*
 * Checks the functions that take the first or last characters of a text, put it in upper case, or
 * turn a code into a character, against literal results. Arguments that must be refused go through
 * expectIllegal, which runs the operation and accepts a Fault of kind illegalFunctionCall.
 */
#include "console/text_ops.hpp"

#include <gtest/gtest.h>

#include "console/number_model.hpp"

namespace vk {
namespace {

void expectIllegal(void (*operation)()) {
    try {
        operation();
        ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.kind(), FaultKind::illegalFunctionCall);
    }
}

TEST(TextOps, FirstAndLastCharacters) {
    struct Case {
        long n;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {0, "", ""}, {1, "L", "m"}, {3, "L50", "50m"}, {4, "L50m", "L50m"}, {100, "L50m", "L50m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(leftText("L50m", c.n), c.left);
        EXPECT_EQ(rightText("L50m", c.n), c.right);
    }
    EXPECT_EQ(leftText("", 3), "");
    EXPECT_EQ(rightText("", 3), "");
    expectIllegal([] { leftText("abc", -1); });
    expectIllegal([] { rightText("abc", -1); });
}

TEST(TextOps, UpperCaseChangesOnlyLetters) {
    EXPECT_EQ(upperText("c.01u"), "C.01U");
    // '@', '[', '`' and '{' stand directly beside the letter ranges in ASCII, where a range test
    // off by one would show.
    EXPECT_EQ(upperText("az AZ 09 @[`{"), "AZ AZ 09 @[`{");
    EXPECT_EQ(upperText("\x82\xa0\xff"), "\x82\xa0\xff");
}

TEST(TextOps, CharacterOfCode) {
    EXPECT_EQ(characterText(65), "A");
    EXPECT_EQ(characterText(186), "\xba");
    // The string is built with its length, since a "\0" literal would compare as an empty text.
    EXPECT_EQ(characterText(0), std::string(1, '\0'));
    EXPECT_EQ(characterText(255), "\xff");
    expectIllegal([] { characterText(256); });
    expectIllegal([] { characterText(-1); });
}

}  // namespace
}  // namespace vk
