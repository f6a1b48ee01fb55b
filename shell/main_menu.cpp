/*
 * Draws the framed option menu and turns what a wait left, a key or a pointer row, into an option
 * number. Both halves read menuOptions(), so a row's place in the table, its printed number and
 * the number returned agree. The vertical layout is shared too: drawMainMenu puts option 1 on
 * screen row 5 and pointerRowOffset undoes exactly that, so moving the title means changing both.
 */
#include "shell/main_menu.hpp"

#include <string>

#include "console/number_reader.hpp"
#include "shell/menu_options.hpp"

namespace vk {

namespace {

constexpr char topLeft = '\xC9';
constexpr char horizontal = '\xCD';
constexpr char topRight = '\xBB';
constexpr char bottomLeft = '\xC8';
constexpr char bottomRight = '\xBC';
constexpr int innerWidth = 78;
constexpr int sideRows = 23;

// The option range in the title follows the table.
std::string title() {
    std::string text = "VKIT 2.0 (Select option 1-";
    text += std::to_string(menuOptions().size());
    text += " with mouse or keyboard)";
    return text;
}

// The menu's pointer rows are 0-based; screen row 5 (pointer row 4) is option 1.
constexpr int pointerRowOffset = 3;

void printCharacter(TextScreen& screen, char code) {
    screen.printText(std::string(1, code), ItemEnd::stay);
}

void printEdge(TextScreen& screen, char left, char right) {
    printCharacter(screen, left);
    for (int i = 0; i < innerWidth; ++i) printCharacter(screen, horizontal);
    printCharacter(screen, right);
}

}  // namespace

void drawMainMenu(TextScreen& screen, const ProgramConstants& constants) {
    screen.setScreenMode(0);
    screen.setTextWidth(80);
    screen.setColors(15, 1);
    screen.clearScreen();

    printEdge(screen, topLeft, topRight);
    // No newline ends a row: 1 + 78 + 1 characters fill the 80 columns, so the next print starts
    // on the row below. Rows 1 to 24 are filled after this loop.
    for (int i = 0; i < sideRows; ++i) {
        screen.printText(constants.frameSide, ItemEnd::stay);
        screen.printSpaces(innerWidth);
        screen.printText(constants.frameSide, ItemEnd::stay);
    }
    screen.locate(25, 1);
    printEdge(screen, bottomLeft, bottomRight);

    screen.locate(3, 1);
    screen.printText(constants.menuMargin, ItemEnd::stay);
    screen.printSpaces(3);
    screen.printText(title(), ItemEnd::newline);
    screen.printText("", ItemEnd::newline);
    int number = 0;
    for (const MenuOption& option : menuOptions()) {
        std::string item = std::to_string(++number);
        item += ". ";
        item += option.label;
        screen.printText(constants.menuMargin, ItemEnd::stay);
        screen.printText(item, ItemEnd::newline);
    }
    screen.printText("", ItemEnd::newline);
}

std::int16_t menuChoice(std::string_view lastKey, std::int16_t pointerRow) {
    int choice = pointerRow - pointerRowOffset;
    if (choice < 1) choice = 0;
    // A key overrides the pointer row, which may be left from an earlier read. Row 12 gives 12 - 3
    // = 9, the last of nine options; row 13 gives 10 and so 0.
    if (!lastKey.empty()) choice = toInt16(textToNumber(lastKey));
    const int count = static_cast<int>(menuOptions().size());
    return static_cast<std::int16_t>(choice >= 1 && choice <= count ? choice : 0);
}

}  // namespace vk
