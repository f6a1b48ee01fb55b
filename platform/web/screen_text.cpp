/*
 * Builds the page's plain-text copy of the screen, choosing the source by screen mode. Both modes
 * pass their character codes through rowText(), which makes one trimmed UTF-8 string per row; the
 * graphics screen adds its curve as formatted numbers. joinedRows() and curveLines() then flatten
 * the result for the page.
 */
#include "platform/web/screen_text.hpp"

#include <optional>

#include "console/cp437.hpp"
#include "console/number_format.hpp"

namespace vk {

namespace {

// Box drawing, shades and blocks (U+2500 to U+259F) draw frames and bars, not words; code 0
// and code 255 (a no-break space) are blank cells.
char32_t readable(std::uint8_t code) {
    const char32_t character = cp437ToUnicode(code);
    if (code == 0 || character == U'\u00A0' || (character >= U'\u2500' && character <= U'\u259F')) {
        return U' ';
    }
    return character;
}

template <typename CodeAt>
std::string rowText(int columns, CodeAt codeAt) {
    std::string text;
    // Counted in bytes, not columns, as a character can take several bytes in UTF-8. Blanks inside
    // a row survive: "A B" followed by spaces keeps 3 bytes, and an all-blank row becomes empty.
    std::size_t kept = 0;  // length up to the last character that is not a blank
    for (int column = 1; column <= columns; ++column) {
        const char32_t character = readable(codeAt(column));
        appendUtf8(text, character);
        if (character != U' ') kept = text.size();
    }
    text.resize(kept);
    return text;
}

}  // namespace

ScreenText screenText(const TextScreen& screen) {
    ScreenText text;
    text.cursorRow = screen.cursor().row;
    text.columns = screen.width();
    if (screen.mode() == 0) {
        for (int row = 1; row <= TextScreen::rows; ++row) {
            text.rows.push_back(rowText(screen.width(), [&](int column) {
                return screen.cell({row, column}).character;
            }));
        }
        return text;
    }
    const GraphicsScreen& graphics = screen.graphics();
    for (int row = 1; row <= GraphicsScreen::textRows; ++row) {
        text.rows.push_back(rowText(GraphicsScreen::textColumns, [&](int column) {
            // A place where nothing was printed reads as a blank, so later characters keep their
            // column.
            return graphics.textAt({row, column}).value_or(' ');
        }));
    }
    for (const CurvePoint& point : graphics.curve()) {
        text.curve.push_back({formatFreeBare(point.frequencyHz), formatFreeBare(point.levelDb)});
    }
    return text;
}

std::string joinedRows(const ScreenText& text) {
    std::string out;
    for (std::size_t n = 0; n < text.rows.size(); ++n) {
        // Newlines stand only between rows, and empty rows keep theirs, so a line's number still
        // matches its screen row.
        if (n > 0) out += '\n';
        out += text.rows[n];
    }
    return out;
}

std::string curveLines(const ScreenText& text) {
    std::string out;
    for (const ScreenText::Point& point : text.curve) {
        out += point.frequencyHz;
        out += '\t';
        out += point.levelDb;
        out += '\n';
    }
    return out;
}

}  // namespace vk
