// Outside text quoted in messages: controls become visible escapes, everything else stays.
#include <gtest/gtest.h>

#include <string>

#include "console/visible_text.hpp"

namespace vk {
namespace {

TEST(VisibleText, ShowsEveryTerminalControlAsAnEscape) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text, 1/2 {Shot a}", "plain text, 1/2 {Shot a}"},
        {"", ""},
        {"\x1b]0;PWNED\x07", "\\x1b]0;PWNED\\x07"},
        {"\x1b]52;c;eA==\x07", "\\x1b]52;c;eA==\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\nline\r", "tab\\x09here\\x0aline\\x0d"},
        {"\x7f", "\\x7f"},
        {"\x9b[31m", "\\x9b[31m"},           // a raw C1 control introducer
        {"\xc2\x9b[31m", "\\xc2\\x9b[31m"},  // the same encoded in UTF-8
        {"\xc2\xa0\xc3\xa9\xe2\x84\xa6\xf0\x9f\x94\x8c",
         "\xc2\xa0\xc3\xa9\xe2\x84\xa6\xf0\x9f\x94\x8c"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc3", "\\xc3"},                             // cut short at the end
        {"\xc3(", "\\xc3("},                           // cut short by another character
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},           // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(visibleText(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace vk
