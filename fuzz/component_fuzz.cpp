// parseComponent on arbitrary texts and frequencies: it either fills the slot or raises one of
// the arithmetic faults a component text can cause.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/builtin_lists.hpp"
#include "console/number_model.hpp"
#include "console/value_lists.hpp"
#include "divider/component_parser.hpp"
#include "divider/divider.hpp"

namespace {

bool allowed(vk::FaultKind kind) {
    return kind == vk::FaultKind::divisionByZero || kind == vk::FaultKind::overflow ||
           kind == vk::FaultKind::typeMismatch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first four bytes pick the frequency (a positive 32-bit real), the rest is the text.
    float frequencyHz = 1000;
    if (size >= 4) {
        float chosen;
        std::memcpy(&chosen, data, 4);
        if (chosen > 0 && chosen <= 3.4E38f) frequencyHz = chosen;
        data += 4;
        size -= 4;
    }
    vk::ComponentSlot slot;
    slot.componentText.assign(reinterpret_cast<const char*>(data), size);
    const std::string typed = slot.componentText;
    vk::ValueLists lists(vk::builtinListLines());
    try {
        vk::parseComponent(slot, frequencyHz, lists, vk::ProgramConstants{});
    } catch (const vk::Fault& fault) {
        if (!allowed(fault.kind())) std::abort();
        return 0;
    }
    const int partsSet =
        (slot.resistance != 0) + (slot.inductiveReactance != 0) + (slot.capacitiveReactance != 0);
    if (partsSet > 1) std::abort();
    if (slot.symbolString.empty() || slot.symbolString == vk::schematicSymbols().wire) std::abort();
    if (slot.componentText != typed && slot.componentText != "R" + typed) std::abort();
    return 0;
}
