#include "shell/program_constants.hpp"

#include "divider/divider.hpp"

namespace vk {

ProgramConstants makeProgramConstants() {
    ProgramConstants constants;
    constants.piConstant = 3.14159f;
    constants.resultPicture = "#########.####";
    constants.frameSide = std::string("\xBA");
    constants.menuMargin = constants.frameSide + std::string(10, ' ');
    constants.promptMargin = constants.frameSide + std::string(13, ' ');
    SchematicSymbols symbols = schematicSymbols();
    constants.resistorSymbol = std::move(symbols.resistor);
    constants.capacitorSymbol = std::move(symbols.capacitor);
    constants.inductorSymbol = std::move(symbols.inductor);
    constants.wireSymbol = std::move(symbols.wire);
    return constants;
}

}  // namespace vk
