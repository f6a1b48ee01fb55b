/*
 * Copies the screen into a Shot and turns a Shot into plain text or JSON. captureShot settles the
 * mode and width first, then fills the rows and attributes from either the text cells or the
 * graphics screen, which also gives pixels and a curve. The two formatters work from the Shot
 * alone, so a shot can be written after the screen has changed.
 */
#include "platform/script/script_shot.hpp"

#include <cstdio>

#include "console/cp437.hpp"
#include "console/number_format.hpp"

namespace vk {

namespace {

// Character 0 shows as a blank cell.
void appendCharacter(std::string& out, std::uint8_t code) {
    appendUtf8(out, code == 0 ? U' ' : cp437ToUnicode(code));
}

void captureText(const TextScreen& screen, Shot& shot) {
    for (int row = 1; row <= TextScreen::rows; ++row) {
        std::string text;
        std::vector<int> attributes;
        // Reads as many columns as `shot.width` says, so captureShot must set the width before it
        // calls this. Rows and columns count from 1.
        for (int column = 1; column <= shot.width; ++column) {
            const Cell cell = screen.cell({row, column});
            appendCharacter(text, cell.character);
            attributes.push_back(cell.attribute);
        }
        shot.rows.push_back(std::move(text));
        shot.attributes.push_back(std::move(attributes));
    }
}

// Text cells of the graphics screen are drawn in colour 3 on colour 0; their attribute is the
// pair of colours those are shown in.
void captureGraphics(const TextScreen& screen, Shot& shot) {
    const GraphicsScreen& graphics = screen.graphics();
    // One value serves every cell of the shot. If colour 0 is shown as 1 and colour 3 as 15, it is
    // 1 * 16 + 15 = 31.
    const int attribute = graphics.shownColor(0) * 16 + graphics.shownColor(3);
    for (int row = 1; row <= GraphicsScreen::textRows; ++row) {
        std::string text;
        for (int column = 1; column <= GraphicsScreen::textColumns; ++column) {
            const std::optional<std::uint8_t> code = graphics.textAt({row, column});
            // A cell where the graphics screen has no text becomes a space, so each row keeps its
            // full number of characters and lines up with its attributes.
            appendCharacter(text, code.value_or(' '));
        }
        shot.rows.push_back(std::move(text));
        shot.attributes.emplace_back(GraphicsScreen::textColumns, attribute);
    }
    for (int y = 0; y < GraphicsScreen::height; ++y) {
        std::string line;
        for (int x = 0; x < GraphicsScreen::width; ++x) {
            // Makes one digit for each pixel, colour 2 becoming '2'. This holds only while colours
            // stay below 10. Unlike text cells, pixels count from 0.
            line.push_back(static_cast<char>('0' + graphics.pixel({x, y})));
        }
        shot.pixels.push_back(std::move(line));
    }
    shot.curve = graphics.curve();
}

void appendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char c : text) {
        // Bytes of UTF-8 sequences are 0x80 and up. As plain char they could be negative and would
        // fall into the escape branch; as unsigned char they are copied unchanged.
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (code < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", code);
            out += escape;
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

// Adds the status when there is one, as in "exited 0"; otherwise the state stands alone.
std::string stateWords(const Shot& shot) {
    if (shot.exitStatus) return shot.state + " " + std::to_string(*shot.exitStatus);
    return shot.state;
}

}  // namespace

Shot captureShot(const TextScreen& screen, const std::string& name, const std::string& state,
                 std::optional<int> exitStatus, long beeps) {
    Shot shot;
    shot.name = name;
    // Every mode other than 0 counts as graphics, so a Shot holds only 0 or 1 and the formatters
    // need to tell just two cases apart.
    shot.mode = screen.mode() == 0 ? 0 : 1;
    shot.width = shot.mode == 0 ? screen.width() : GraphicsScreen::textColumns;
    shot.cursor = screen.cursor();
    shot.state = state;
    shot.exitStatus = exitStatus;
    shot.beeps = beeps;
    if (shot.mode == 0) {
        captureText(screen, shot);
    } else {
        captureGraphics(screen, shot);
    }
    return shot;
}

// The heading reads like "--- menu text 80x25 cursor 3,10 exited 0", with the rows below it, one
// to a line. Attributes, beeps, pixels and the curve appear only in the JSON form.
std::string formatShotPlain(const Shot& shot) {
    std::string out = "--- " + shot.name;
    out += shot.mode == 0 ? " text " + std::to_string(shot.width) + "x25"
                          : std::string(" graphics 320x200");
    out += " cursor " + std::to_string(shot.cursor.row) + "," + std::to_string(shot.cursor.column);
    out += ' ';
    out += stateWords(shot);
    out += '\n';
    for (const std::string& row : shot.rows) out += row + "\n";
    return out;
}

namespace {

// A JSON array of strings.
void appendJsonStrings(std::string& out, const std::vector<std::string>& texts) {
    out += "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ", ";
        appendJsonString(out, texts[i]);
    }
    out += "]";
}

}  // namespace

// Writes one object on one line. Line breaks inside strings are escaped, so the newline at the end
// is the only one and a reader can split the output by lines.
std::string formatShotJson(const Shot& shot) {
    std::string out = "{\"shot\": ";
    appendJsonString(out, shot.name);
    out += shot.mode == 0 ? ", \"mode\": \"text\"" : ", \"mode\": \"graphics\"";
    out += ", \"width\": " + std::to_string(shot.width);
    out += ", \"cursor\": [" + std::to_string(shot.cursor.row) + ", " +
           std::to_string(shot.cursor.column) + "]";
    out += ", \"state\": ";
    appendJsonString(out, shot.state);
    // The key is present even without a status, as null, so that a running program differs from
    // one that exited with 0.
    out += ", \"exit\": " + (shot.exitStatus ? std::to_string(*shot.exitStatus) : "null");
    out += ", \"beeps\": " + std::to_string(shot.beeps);
    out += ", \"rows\": ";
    appendJsonStrings(out, shot.rows);
    out += ", \"attrs\": [";
    for (std::size_t i = 0; i < shot.attributes.size(); ++i) {
        // An outer array holds one array for each row; the separator goes before every element but
        // the first, so no trailing comma is left.
        out += i > 0 ? ", [" : "[";
        for (std::size_t k = 0; k < shot.attributes[i].size(); ++k) {
            if (k > 0) out += ", ";
            out += std::to_string(shot.attributes[i][k]);
        }
        out += "]";
    }
    out += "]";
    // "pixels" and "curve" are left out when they do not apply, so a reader must allow for a
    // missing key. "curve" depends only on there being points.
    if (shot.mode != 0) {
        out += ", \"pixels\": ";
        appendJsonStrings(out, shot.pixels);
    }
    if (!shot.curve.empty()) {
        // Each number in the program's free format, as a string: the digits the program would
        // print, the same in every build, and no binary-to-decimal conversion of the reader's.
        out += ", \"curve\": [";
        for (std::size_t i = 0; i < shot.curve.size(); ++i) {
            out += i > 0 ? ", [" : "[";
            appendJsonString(out, formatFreeBare(shot.curve[i].frequencyHz));
            out += ", ";
            appendJsonString(out, formatFreeBare(shot.curve[i].levelDb));
            out += "]";
        }
        out += "]";
    }
    out += "}\n";
    return out;
}

}  // namespace vk
