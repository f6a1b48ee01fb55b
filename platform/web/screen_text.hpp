#pragma once
// The screen as text for the page's mirror: what assistive technology reads, what a selection
// copies, and on a plotted screen the curve as a table.
#include <string>
#include <vector>

#include "console/text_screen.hpp"

namespace vk {

struct ScreenText {
    // 25 rows of UTF-8: code page 437 as Unicode, frame and block characters as blanks so that
    // the words read cleanly, trailing blanks dropped. On the graphics screen, the characters
    // printed into its text grid.
    std::vector<std::string> rows;
    int columns = 80;
    int cursorRow = 1;
    // The graphics screen's curve, each number in the free format without a sign blank.
    struct Point {
        std::string frequencyHz;
        std::string levelDb;
        bool operator==(const Point&) const = default;
    };
    std::vector<Point> curve;

    bool operator==(const ScreenText&) const = default;
};

ScreenText screenText(const TextScreen& screen);

// The page's form: the rows joined by newlines; the curve one "frequency TAB level" line per
// point.
std::string joinedRows(const ScreenText& text);
std::string curveLines(const ScreenText& text);

}  // namespace vk
