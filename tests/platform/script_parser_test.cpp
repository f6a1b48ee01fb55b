// The key-script reader: what each piece of script types, and the errors it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/script_parser.hpp"
#include "platform/script/script_runner.hpp"

namespace vk {
namespace {

// Checks how a key script becomes a list of events and which scripts are refused. Every table case
// runs through parseKeyScript with the whole text and again through a KeyScriptReader fed in small
// pieces, and both must give the same events or the same error. describe turns events into strings
// so that a case can list what it expects in one line. The last tests cover how far the reader
// reads ahead and when runScript reports a bad script.
std::string ext(int scanCode) {
    // An extended key is two characters, a zero and the scan code, so ext(83) is 0 followed by 83.
    // The braces build the string from characters; made from a plain literal it would end at the
    // zero.
    return std::string{'\0', static_cast<char>(scanCode)};
}

// A compact picture of the events: keys as their text, the rest as tags.
std::vector<std::string> describe(const std::vector<ScriptEvent>& events) {
    std::vector<std::string> out;
    for (const ScriptEvent& event : events) {
        // A kind without a case here would leave no entry in the list, so a new kind of event
        // needs its own tag.
        switch (event.kind) {
            case ScriptEventKind::key:
                out.push_back(event.key);
                break;
            case ScriptEventKind::userBreak:
                out.push_back("<break>");
                break;
            case ScriptEventKind::pause:
                out.push_back("<pause>");
                break;
            case ScriptEventKind::shot:
                out.push_back("<shot " + event.shotName + ">");
                break;
            case ScriptEventKind::pointer: {
                std::string text = "<pointer";
                // Position, press and release are independent parts of one event, and only those
                // present are shown. {Click 5 10} yields two events: "<pointer 5,10 press 1>" and
                // then "<pointer release>", which has no position.
                if (event.moveTo) {
                    text += " " + std::to_string(event.moveTo->row) + "," +
                            std::to_string(event.moveTo->column);
                }
                // Zero means that no button goes down. The table below shows 1 for left, 2 for
                // right and 4 for middle.
                if (event.press) text += " press " + std::to_string(event.press);
                if (event.release) text += " release";
                out.push_back(text + ">");
                break;
            }
        }
    }
    return out;
}

// The events of a script whose bytes arrive `piece` at a time, as from a pipe.
std::vector<ScriptEvent> readInPieces(const std::string& script, std::size_t piece) {
    std::size_t at = 0;
    KeyScriptReader reader([&](char* buffer, std::size_t size) {
        // Gives at most `piece` bytes, never more than the buffer or the script has left. Four
        // bytes in pieces of 3 arrive as 3, 1 and then 0, and a count of 0 tells the reader that
        // the script has ended.
        const std::size_t count = std::min({piece, size, script.size() - at});
        script.copy(buffer, count, at);
        at += count;
        return count;
    });
    // The loop below ends at the first empty optional. A ScriptError passes through to the caller,
    // which the refusal test relies on.
    std::vector<ScriptEvent> events;
    while (std::optional<ScriptEvent> event = reader.next()) events.push_back(*event);
    return events;
}

// Pieces of 1 split every multi-byte character and every brace pair. Pieces of 3 put the joints
// elsewhere: "a€" is four bytes, so its first piece ends inside the euro sign.
constexpr std::size_t pieceSizes[] = {1, 3};

TEST(KeyScript, ReadsKeysNamesPointerActionsAndShots) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> events;
    };
    // Names are matched without regard to case, as {esc}, {BKSP} and {f10} show. A control letter
    // gives its place in the alphabet, so Ctrl+Z is 26, or 0x1A. Alt letters give scan codes,
    // which follow the keyboard and not the alphabet: Q is 16 and A is 30.
    const Case cases[] = {
        {"plain characters", "a1 ~", {"a", "1", " ", "~"}},
        {"newline is Enter, CR ignored", "1\r\n2\n", {"1", "\r", "2", "\r"}},
        {"doubled braces", "{{}}", {"{", "}"}},
        {"code page 437 characters", "µ═é", {"\xE6", "\xCD", "\x82"}},
        {"tab in the file", "\t", {"\t"}},
        {"ordinary named keys", "{Enter}{esc}{BKSP}{Tab}", {"\r", "\x1B", "\b", "\t"}},
        {"extended keys",
         "{Del}{Ins}{Home}{End}{Left}{Right}{Up}{Down}{PgUp}{PgDn}",
         {ext(83), ext(82), ext(71), ext(79), ext(75), ext(77), ext(72), ext(80), ext(73),
          ext(81)}},
        {"function keys", "{F1}{f10}{F11}{F12}", {ext(59), ext(68), ext(133), ext(134)}},
        {"control letters", "{Ctrl+A}{ctrl+c}{CTRL+Z}", {"\x01", "\x03", "\x1A"}},
        {"control moves",
         "{Ctrl+Left}{Ctrl+Right}{Ctrl+End}{Ctrl+Home}",
         {ext(115), ext(116), ext(117), ext(119)}},
        {"alt letters", "{Alt+A}{alt+q}{Alt+Z}{Alt+M}", {ext(30), ext(16), ext(44), ext(50)}},
        {"break and pause", "{Break}{pause}", {"<break>", "<pause>"}},
        {"click", "{Click 5 10}", {"<pointer 5,10 press 1>", "<pointer release>"}},
        {"right and middle click",
         "{Click 25 80 right}{click 1 1 MIDDLE}",
         {"<pointer 25,80 press 2>", "<pointer release>", "<pointer 1,1 press 4>",
          "<pointer release>"}},
        {"press, move and release",
         "{Press 3 4}{Press 3 4 right}{Move 7 8}{Release}",
         {"<pointer 3,4 press 1>", "<pointer 3,4 press 2>", "<pointer 7,8>", "<pointer release>"}},
        {"blanks between words",
         "{Click  5   10 }",
         {"<pointer 5,10 press 1>", "<pointer release>"}},
        {"shots", "{Shot menu}{shot a-b_c.1}", {"<shot menu>", "<shot a-b_c.1>"}},
        {"empty script", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(parseKeyScript(c.script)), c.events) << c.name;
        for (std::size_t piece : pieceSizes) {
            EXPECT_EQ(describe(readInPieces(c.script, piece)), c.events)
                << c.name << ", in pieces of " << piece;
        }
    }
}

TEST(KeyScript, RefusesBadScriptsNamingLineAndColumn) {
    struct Case {
        const char* name;
        // A std::string and not a char pointer, because one script contains a zero byte and needs
        // its length of 2 given explicitly.
        std::string script;
        std::string message;
    };
    // Errors about a complete {...} name the column of its opening brace, while an unexpected
    // character inside is reported at its own place. With a brace and 300 letters before it, the
    // newline is at column 302, and it is reported ahead of the length limit. Columns count
    // characters: "éé}" fails at column 3 although the brace is the fifth byte. The echoed text is
    // cut to 40 characters before controls are escaped, so 39 letters and one escape character
    // fill it.
    const Case cases[] = {
        {"unknown name", "ab{Foo}", "line 1, column 3: unknown key name {Foo}"},
        {"unknown name on a later line", "1\n22\n{F13}",
         "line 3, column 1: unknown key name {F13}"},
        {"lone closing brace", "x}y", "line 1, column 2: a lone '}' (type }} for a brace)"},
        {"unclosed brace", "\n  {Enter", "line 2, column 3: '{' without its '}'"},
        {"newline inside braces", "{Shot\na}",
         "line 1, column 6: unexpected character inside {...}"},
        {"empty braces", "{}", "line 1, column 1: empty {}"},
        {"row out of range", "{Click 26 1}", "line 1, column 1: row must be 1 to 25, not 26"},
        {"column out of range", "{Press 1 81}", "line 1, column 1: column must be 1 to 80, not 81"},
        {"column zero", "{Move 1 0}", "line 1, column 1: column must be 1 to 80, not 0"},
        {"not a number", "{Click a 1}", "line 1, column 1: row must be 1 to 25, not a"},
        {"missing column", "{Click 5}",
         "line 1, column 1: expected {Click R C [left|right|middle]}"},
        {"bad button", "{Click 5 5 thumb}", "line 1, column 1: unknown button thumb"},
        {"release with arguments", "{Release 1}", "line 1, column 1: {Release} takes nothing"},
        {"shot without name", "{Shot}", "line 1, column 1: expected {Shot NAME}"},
        {"bad shot name", "{Shot a/b}",
         "line 1, column 1: a shot name is letters, digits, '-', '_' and '.', not a/b"},
        {"name with an argument", "{Enter 2}", "line 1, column 1: unknown key name {Enter 2}"},
        {"no code page 437 code", "a€", "line 1, column 2: character has no code page 437 code"},
        {"character 0", std::string("a\0", 2), "line 1, column 2: character 0 cannot be typed"},
        {"bad UTF-8", "ab\xFF", "line 1, column 3: not UTF-8"},
        {"truncated UTF-8", "\xC3", "line 1, column 1: not UTF-8"},
        {"surrogate", "\xED\xA0\x80", "line 1, column 1: not UTF-8"},
        {"columns count characters", "éé}", "line 1, column 3: a lone '}' (type }} for a brace)"},
        // The script's own text is echoed cut to 40 characters.
        {"long unknown name", "{" + std::string(100, 'a') + "}",
         "line 1, column 1: unknown key name {" + std::string(40, 'a') + "...}"},
        {"long bad shot name", "{Shot " + std::string(50, '/') + "}",
         "line 1, column 1: a shot name is letters, digits, '-', '_' and '.', not " +
             std::string(40, '/') + "..."},
        {"a megabyte between braces", "\nx{" + std::string(1 << 20, 'a') + "}",
         "line 2, column 2: {...} longer than 256 characters: {" + std::string(40, 'a') + "...}"},
        // Controls in the echoed text are shown as escapes, never sent to the terminal.
        {"controls in a name", "{\x1b]0;PWNED\x07\x1b]52;c;eA==\x07}",
         "line 1, column 1: unknown key name {\\x1b]0;PWNED\\x07\\x1b]52;c;eA==\\x07}"},
        {"controls in a value", "{Click 1 \x7f\x1b[2J}",
         "line 1, column 1: column must be 1 to 80, not \\x7f\\x1b[2J"},
        {"controls cut at 40 characters", "{Shot " + std::string(39, 'a') + "\x1b\x1b}",
         "line 1, column 1: a shot name is letters, digits, '-', '_' and '.', not " +
             std::string(39, 'a') + "\\x1b..."},
        {"bad character after a long text", "{" + std::string(300, 'a') + "\n}",
         "line 1, column 302: unexpected character inside {...}"},
    };
    for (const Case& c : cases) {
        try {
            parseKeyScript(c.script);
            // Reached only when no exception came, which means that a bad script was accepted.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
        }
        // The position in the message must not depend on where one read ends and the next begins.
        for (std::size_t piece : pieceSizes) {
            try {
                readInPieces(c.script, piece);
                ADD_FAILURE() << c.name << ": accepted in pieces of " << piece;
            } catch (const ScriptError& error) {
                EXPECT_EQ(std::string(error.what()), c.message)
                    << c.name << ", in pieces of " << piece;
            }
        }
    }
}

TEST(KeyScript, ReadsNoFurtherThanTheEventsTakenNeed) {
    std::size_t bytesRead = 0;
    // This source never returns 0, so a reader that looked for the end of the script before
    // handing out events would never come back.
    KeyScriptReader endless([&](char* buffer, std::size_t size) {
        std::fill_n(buffer, size, 'x');
        bytesRead += size;
        return size;
    });
    for (int i = 0; i < 200000; ++i) ASSERT_EQ(endless.next()->key, "x");
    // Each key is one byte, so 200000 are needed; the other 100000 bound how far the reader may
    // read ahead.
    EXPECT_LT(bytesRead, 200000u + 100000u);
}

TEST(KeyScript, ABadScriptIsRefusedBeforeTheProgramStarts) {
    // The 9 would end the program before {Nope} was reached, yet runScript still throws. The
    // executable differs: it plays up to the bad place.
    EXPECT_THROW(runScript("9{Nope}"), ScriptError);
}

}  // namespace
}  // namespace vk
