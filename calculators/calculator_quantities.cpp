/*
 * Resets the calculators' working quantities by assigning a default-built struct, which covers
 * added fields too.
 */
#include "calculators/calculators.hpp"

namespace vk {

void CalculatorQuantities::clearForMenu() {
    *this = CalculatorQuantities{};
}

}  // namespace vk
