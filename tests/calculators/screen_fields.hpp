#pragma once
// Runs the program from a key script and reads columns of the screens it shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "platform/script/script_runner.hpp"

namespace vk::testing {

// The shots of one script by name ("end" is the screen when the script ran out).
std::map<std::string, Shot> runShots(std::string_view script);

// Columns first to last (from 1) of a UTF-8 row.
std::string columns(const std::string& row, int first, int last);

// A row of the menu frame: character 186, the text padded to 78 columns, character 186.
std::string framed(std::string_view inside);

// The fault screen's two lines are shown.
::testing::AssertionResult showsFaultScreen(const Shot& shot);
// The menu is shown with nothing below its items.
::testing::AssertionResult showsMenu(const Shot& shot);

// An expected text at a row and column.
struct Field {
    int row;
    int column;
    std::string text;
};

// A shown number close to the expected value: the field is parsed after its blanks.
struct NearField {
    int row;
    int column;
    int width;
    double value;
    double tolerance;
};

void expectFields(const Shot& shot, const std::vector<Field>& fields, std::string_view name);
void expectNearFields(const Shot& shot, const std::vector<NearField>& fields,
                      std::string_view name);

}  // namespace vk::testing
