// Arbitrary bytes for the number reader: it never crashes, stays within the text, and refuses
// only with Overflow or Type mismatch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/number_model.hpp"
#include "console/number_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the start position; the rest is the text.
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t start = data[0] % (text.size() + 2);
    const vk::NumberScan scan = vk::scanNumber(text, start);
    if (scan.end < start || (start <= text.size() && scan.end > text.size())) std::abort();
    if (!scan.hasDigits && (scan.end != start || scan.value != 0)) std::abort();
    if (scan.hexOrOctal && (scan.value < -32768 || scan.value > 32767)) std::abort();
    if (scan.value != scan.value) std::abort();
    try {
        const double value = vk::textToNumber(text);
        const vk::NumberScan whole = vk::scanNumber(text);
        if (whole.refusal != vk::NumberRefusal::none || value != whole.value) std::abort();
    } catch (const vk::Fault& fault) {
        if (fault.kind() != vk::FaultKind::overflow &&
            fault.kind() != vk::FaultKind::typeMismatch) {
            std::abort();
        }
    }
    return 0;
}
