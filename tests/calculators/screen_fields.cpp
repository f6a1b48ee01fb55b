/*
 * Runs a key script and compares the screens it captured with expected text and numbers. runShots
 * indexes the captures by name, and the checks cut spans out of a stored row with columns(), so
 * positions count characters and not bytes. Rows and columns are numbered from 1 while shot.rows
 * is indexed from 0. The two shows functions return a result that quotes the actual rows; the two
 * expect functions record a failure for a field and go on to the next.
 */
#include "screen_fields.hpp"

#include <cstdlib>
#include <vector>

namespace vk::testing {

std::map<std::string, Shot> runShots(std::string_view script) {
    std::map<std::string, Shot> shots;
    // A later shot with the same name replaces the earlier one. std::move is only a cast; the
    // contents move in the assignment, after shot.name has served as the key.
    for (Shot& shot : runScript(script)) shots[shot.name] = std::move(shot);
    return shots;
}

std::string columns(const std::string& row, int first, int last) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < row.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(row[i]);
        // The lead byte gives the length of the UTF-8 sequence: U+2551 starts with 0xE2, so its
        // three bytes become one character.
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        characters.push_back(row.substr(i, length));
        i += length;
    }
    std::string text;
    // Columns past the end of the row are left out, so a short row gives a short text. first must
    // be at least 1.
    for (int column = first; column <= last && column <= static_cast<int>(characters.size());
         ++column) {
        text += characters[column - 1];
    }
    return text;
}

std::string framed(std::string_view inside) {
    std::string text(inside);
    // The size is in bytes, so it equals 78 columns only for ASCII text; longer text is cut.
    text.resize(78, ' ');
    return "\u2551" + text + "\u2551";
}

::testing::AssertionResult showsFaultScreen(const Shot& shot) {
    const std::string first = columns(shot.rows[0], 1, 29);
    const std::string second = columns(shot.rows[1], 1, 39);
    if (first == "Data invalid or out of range," &&
        second == "press <ENTER> or click mouse to resume.") {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "rows 1 and 2 are '" << shot.rows[0] << "' and '" << shot.rows[1] << "'";
}

::testing::AssertionResult showsMenu(const Shot& shot) {
    if (columns(shot.rows[4], 12, 43) != "1. Electrical laws and formulas.") {
        return ::testing::AssertionFailure() << "row 5 is '" << shot.rows[4] << "'";
    }
    for (int row = 15; row <= 24; ++row) {
        if (shot.rows[row - 1] != framed("")) {
            return ::testing::AssertionFailure()
                   << "row " << row << " is '" << shot.rows[row - 1] << "'";
        }
    }
    return ::testing::AssertionSuccess();
}

void expectFields(const Shot& shot, const std::vector<Field>& fields, std::string_view name) {
    for (const Field& field : fields) {
        int width = 0;  // in characters: the code points of the expected text
        // Continuation bytes have the form 10xxxxxx and are not counted: U+2551 followed by "R" is
        // 4 bytes but has width 2.
        for (unsigned char c : field.text) width += (c & 0xC0) != 0x80;
        EXPECT_EQ(columns(shot.rows[field.row - 1], field.column, field.column + width - 1),
                  field.text)
            << name << ", row " << field.row << " from column " << field.column;
    }
}

void expectNearFields(const Shot& shot, const std::vector<NearField>& fields,
                      std::string_view name) {
    for (const NearField& field : fields) {
        const std::string text =
            columns(shot.rows[field.row - 1], field.column, field.column + field.width - 1);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // strtod skips leading blanks and leaves end at the start when it finds no number. Only
        // blanks may follow, so "12.5 " passes and "12.5V" fails.
        EXPECT_TRUE(end != text.c_str() &&
                    text.find_first_not_of(' ', end - text.c_str()) == std::string::npos)
            << name << ", row " << field.row << ": '" << text << "' is not a number";
        EXPECT_NEAR(value, field.value, field.tolerance) << name << ", row " << field.row;
    }
}

}  // namespace vk::testing
