/*
 * Sets the shared number and text constants; both margins begin with frameSide, so it is assigned
 * first and indented lines redraw the left frame.
 */
#include "shell/program_constants.hpp"

#include <string>

namespace vk {

ProgramConstants makeProgramConstants() {
    ProgramConstants constants;
    constants.piConstant = 3.14159f;
    constants.resultPicture = "#########.####";
    constants.frameSide = std::string("\xBA");
    constants.menuMargin = constants.frameSide + std::string(10, ' ');
    constants.promptMargin = constants.frameSide + std::string(13, ' ');
    return constants;
}

}  // namespace vk
