/*
 * Gives the calculator options one common layout, with margin, result column and number picture
 * taken from the option context. Printing moves the cursor, so a caller places it with locateAt
 * before asking for an entry.
 */
#include "calculators/calculator_screen.hpp"

namespace vk {

void locateAt(TextScreen& screen, Wide row, Wide column) {
    screen.locate(toInt16(row), toInt16(column));
}

void printEntryForm(OptionContext& context, std::string_view heading,
                    std::span<const std::string_view> labels) {
    TextScreen& screen = context.console.screen();
    const std::string& margin = context.constants.promptMargin;
    screen.printText(margin, ItemEnd::stay);
    screen.printText(heading, ItemEnd::newline);
    screen.printText("", ItemEnd::newline);
    for (std::string_view label : labels) {
        screen.printText(margin, ItemEnd::stay);
        screen.printText(label, ItemEnd::newline);
    }
}

void showResult(OptionContext& context, Wide row, const Number& value) {
    TextScreen& screen = context.console.screen();
    // The column is read from the shared positions, so an option must set resultColumn before its
    // first result.
    locateAt(screen, row, context.positions.resultColumn);
    screen.printUsing(context.constants.resultPicture, PrintItem{value}, ItemEnd::newline);
}

float enterValue(OptionContext& context) {
    return context.console.enterNumber("");
}

}  // namespace vk
