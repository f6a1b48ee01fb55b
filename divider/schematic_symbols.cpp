// The drawing strings of the schematic symbols; each is 50 units tall and is drawn downwards
// from where the previous one ended.
#include <string_view>

#include "divider/divider.hpp"

namespace vk {

namespace {

// 8 down, a zigzag between 4 left and 3 right of the line, 8 down.
constexpr std::string_view resistorDrawing = "D8F3G7F7G7F7G3D8";
// 21 down, a plate 20 wide, a gap of 8, a second plate, 21 down.
constexpr std::string_view capacitorDrawing = "D21NL10NR10BD8NL10NR10D21";
// 8 down, three loops of turned moves bulging to the right, 9 down; ends 2 units to the right
// of where it began, with the turn set back to 0. The pieces are cut inside commands, so only
// the joined text is a drawing string.
constexpr std::string_view inductorPieces[] = {
    "D8R5TA330R5TA300R5TA270R3TA240R5TA210R5TA180R5TA120R3TA60R3TA0R6T",
    "A330R5TA300R5TA270R3TA240R5TA210R5TA180R5TA120R3TA60R",
    "3TA0R6TA330R5TA300R5TA270R3TA240R5TA210R5TA180R5TA0D9",
};
constexpr std::string_view wireDrawing = "D50";

SchematicSymbols joinSymbols() {
    SchematicSymbols symbols;
    symbols.resistor = resistorDrawing;
    symbols.capacitor = capacitorDrawing;
    for (std::string_view piece : inductorPieces) symbols.inductor += piece;
    symbols.wire = wireDrawing;
    return symbols;
}

}  // namespace

const SchematicSymbols& schematicSymbols() {
    static const SchematicSymbols symbols = joinSymbols();
    return symbols;
}

}  // namespace vk
