// The page's input written down as a key script: what the script reader reads back from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/scan_codes.hpp"
#include "platform/script/script_parser.hpp"
#include "platform/web/web_keys.hpp"
#include "platform/web/web_record.hpp"

namespace vk {
namespace {

std::string extendedKey(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

// Every key the program can take reads back as itself, or leaves the run unlinkable.
TEST(WebRecord, EveryKeyReadsBackAsItselfOrCannotBeLinked) {
    std::vector<std::string> keys;
    for (int code = 1; code < 256; ++code) keys.emplace_back(1, static_cast<char>(code));
    for (int code = 1; code < 256; ++code) keys.push_back(extendedKey(code));
    int linkable = 0;
    for (const std::string& key : keys) {
        WebRecord record;
        record.key(key);
        if (record.link() != WebRecord::Link::linkable) {
            EXPECT_EQ(record.link(), WebRecord::Link::keyNotTypeable);
            EXPECT_EQ(record.script(), "");
            continue;
        }
        ++linkable;
        const std::vector<ScriptEvent> events = parseKeyScript(record.script());
        ASSERT_EQ(events.size(), 1u) << record.script();
        EXPECT_EQ(events[0].kind, ScriptEventKind::key) << record.script();
        EXPECT_EQ(events[0].key, key) << record.script();
    }
    // Codes 32 to 255, Ctrl+A..Z (Tab, Enter, Backspace among them) and Esc; the 26 named
    // extended keys and Alt+A..Z.
    EXPECT_EQ(linkable, 224 + 26 + 1 + 26 + 26);
}

TEST(WebRecord, KeysOfTheBrowserKeyboardThatAScriptCannotTypeMakeTheRunUnlinkable) {
    const std::vector<std::string> unscriptable = {
        extendedKey(scanCodes::shiftTab), extendedKey(scanCodes::ctrlTab),
        extendedKey(scanCodes::altOne), extendedKey(141) /* Ctrl+Up */, std::string(1, '\x1c')};
    for (const std::string& key : unscriptable) {
        WebRecord record("12");
        record.key("3");
        record.key(key);
        record.key("4");
        EXPECT_EQ(record.link(), WebRecord::Link::keyNotTypeable);
        EXPECT_EQ(record.script(), "");
    }
    // The keys a user types most do link.
    WebRecord record;
    for (const std::string name :
         {"a", "{", "}", "Enter", "Escape", "Backspace", "F1", "ArrowUp"}) {
        const char32_t character = name.size() == 1 ? static_cast<char32_t>(name[0]) : 0;
        const WebKey key = mapWebKeyDown(name, "", character, 0);
        ASSERT_EQ(key.kind, WebKey::Kind::key) << name;
        record.key(key.key);
    }
    EXPECT_EQ(record.script(), "a{{}}\n{Esc}{Bksp}{F1}{Up}");
}

TEST(WebRecord, PointerMovesAreWrittenOnlyWhereTheyMatter) {
    WebRecord record("1{Shot a}");  // a link's script is kept as it was given
    record.move({2, 2});
    record.move({3, 4});
    record.press({3, 4}, 1);
    record.move({3, 5});
    record.release();
    record.move({3, 5});
    record.key("x");
    record.move({9, 9});
    record.move({3, 5});  // back where the script left it
    record.userBreak();
    record.press({1, 80}, 2);
    record.release();
    record.press({25, 1}, 4);
    record.press({25, 1}, 8);  // a button a script has no name for
    record.pause();
    record.move({7, 8});
    const std::string expected =
        "1{Shot a}{Press 3 4}{Move 3 5}{Release}x{Break}{Press 1 80 right}{Release}"
        "{Press 25 1 middle}{Pause}{Move 7 8}";
    EXPECT_EQ(record.script(), expected);
    EXPECT_EQ(record.link(), WebRecord::Link::linkable);
    const std::vector<ScriptEvent> events = parseKeyScript(record.script());
    ASSERT_EQ(events.size(), 12u);
    EXPECT_EQ(events[2].moveTo, (TextPosition{3, 4}));
    EXPECT_EQ(events[2].press, 1);
    EXPECT_EQ(events[7].press, 2);
    EXPECT_EQ(events[9].press, 4);
    EXPECT_EQ(events[11].moveTo, (TextPosition{7, 8}));
}

TEST(WebRecord, AScriptPastTheLinkLimitIsDropped) {
    const std::string start(WebRecord::linkLimit - 2, 'x');
    WebRecord record(start);
    record.key("a");
    record.key("b");
    EXPECT_EQ(record.link(), WebRecord::Link::linkable);
    EXPECT_EQ(record.script(), start + "ab");
    record.key("c");
    EXPECT_EQ(record.link(), WebRecord::Link::tooLong);
    EXPECT_EQ(record.script(), "");
    record.key("d");  // it stays unlinkable, for the first reason
    record.key(extendedKey(scanCodes::shiftTab));
    EXPECT_EQ(record.script(), "");
    EXPECT_EQ(record.link(), WebRecord::Link::tooLong);

    // A pending pointer move counts too, and so does a link's script already too long.
    WebRecord moved(start);
    moved.move({10, 10});
    EXPECT_EQ(moved.link(), WebRecord::Link::tooLong);
    EXPECT_EQ(WebRecord(std::string(WebRecord::linkLimit + 1, 'x')).link(),
              WebRecord::Link::tooLong);
}

}  // namespace
}  // namespace vk
