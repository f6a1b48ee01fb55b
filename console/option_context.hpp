#pragma once
// What the menu hands every option: the console, the wait, the program-wide constants and the
// entry positions.
#include <string>

#include "console/console.hpp"

namespace vk {

struct ProgramConstants {
    float piConstant = 3.14159f;
    std::string resultPicture;  // "#########.####"
    std::string frameSide;      // character 186
    std::string menuMargin;     // frameSide + 10 blanks
    std::string promptMargin;   // frameSide + 13 blanks
};

// Program-wide whole numbers held as 32-bit reals; each calculator sets them when it starts.
struct EntryPositions {
    float entryRow = 0;
    float entryColumn = 0;
    float resultColumn = 0;
};

// The wait every screen ends with: any key or pointer button press.
class Waiter {
  public:
    virtual ~Waiter() = default;
    virtual void waitKeyOrClick() = 0;
};

struct OptionContext {
    Console& console;
    Waiter& waiter;
    const ProgramConstants& constants;
    EntryPositions& positions;
};

}  // namespace vk
