#pragma once
// One position of the divider chain: the text as typed, its symbol and its impedance parts.
#include <string>

namespace vk {

struct ComponentSlot {
    std::string componentText;
    std::string symbolString;
    float inductiveReactance = 0;  // ohms
    float capacitiveReactance = 0;
    float resistance = 0;
};

}  // namespace vk
