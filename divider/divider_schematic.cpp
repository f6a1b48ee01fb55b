/*
 * Draws the solved chain from top to bottom with one pen: only the first string places it
 * absolutely, and each later one starts where the last ended, so the order of the calls shapes the
 * picture. The labels go through the text cursor instead, at rows counted separately from the pen.
 * The bottom line then shows the frequency divided by 1000 and the current multiplied by 1000.
 */
#include "divider/divider_schematic.hpp"

#include <string_view>

#include "console/number_model.hpp"

namespace vk {

namespace {

constexpr std::string_view sourceNode = "BM143,10";
// A line 20 to the right with a small ring at its end; the pen ends on the node again.
constexpr std::string_view nodeTap = "R20D1F2R2E2U2H2L2G2D1L20";
constexpr std::string_view commonTerminal = "NR20";
constexpr std::string_view voltsPicture = "#####.####";
constexpr std::string_view footPicture = "######.####";

constexpr int firstLabelRow = 2;
constexpr int labelColumn = 23;
constexpr int textRowOffset = 3;
constexpr int textColumnOffset = 15;
// Gives label rows 2, 8 and 14, with the component texts three rows lower at 5, 11 and 17.
constexpr int rowsPerSlot = 6;
constexpr int commonRow = 21;
constexpr int commonColumn = 14;
constexpr int footRow = 23;

PrintItem single(float value) {
    return Number{value};
}

}  // namespace

void drawDividerSchematic(TextScreen& screen, const DividerQuantities& quantities) {
    screen.setScreenMode(1);
    screen.setColors(1, 1);

    int labelRow = firstLabelRow;
    screen.drawString(sourceNode);
    for (std::size_t index = 0; index < quantities.slots.size(); ++index) {
        const ComponentSlot& slot = quantities.slots[index];
        // A wire joins two nodes at the same voltage, so it gets no tap or labels, but its drawing
        // and row step still run to keep the later slots aligned.
        if (slot.symbolString != schematicSymbols().wire) {
            screen.drawString(nodeTap);
            screen.locate(labelRow, labelColumn);
            screen.printUsing(voltsPicture, single(quantities.nodeVolts[index]), ItemEnd::stay);
            screen.printText("  Volts", ItemEnd::newline);
            screen.locate(labelRow + textRowOffset, labelColumn - textColumnOffset);
            screen.printText(slot.componentText, ItemEnd::newline);
        }
        screen.drawString(slot.symbolString);
        labelRow += rowsPerSlot;
    }

    screen.drawString(commonTerminal);
    screen.locate(commonRow, commonColumn);
    screen.printText("  Common", ItemEnd::newline);

    screen.locate(footRow, 1);
    screen.printUsing(footPicture, single(toSingle(divide(quantities.frequencyHz, 1000))),
                      ItemEnd::stay);
    screen.printText(" Khz.     ", ItemEnd::stay);
    screen.printUsing(footPicture, single(toSingle(Wide{quantities.seriesCurrent} * 1000)),
                      ItemEnd::stay);
    screen.printText(" ma.", ItemEnd::newline);
}

}  // namespace vk
