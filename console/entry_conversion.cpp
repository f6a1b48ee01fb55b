/*
 * Checks a whole typed line and turns it into a number or a text, reporting a refused line through
 * the return value.
 */
#include "console/entry_conversion.hpp"

#include "console/number_model.hpp"
#include "console/number_reader.hpp"

namespace vk {

namespace {

std::size_t skipBlanks(std::string_view line, std::size_t at) {
    while (at < line.size() && line[at] == ' ') ++at;
    return at;
}

}  // namespace

NumberEntry convertNumberEntry(std::string_view line) {
    const NumberScan scan = scanNumber(line, 0);
    switch (scan.refusal) {
        case NumberRefusal::overflow:
            return {0, EntryRefusal::overflow};
        case NumberRefusal::typeMismatch:
            return {0, EntryRefusal::typeMismatch};
        case NumberRefusal::none:
            break;
    }
    // Anything but blanks after the number refuses the line: "12 " is 12, but "12 x" asks for a
    // redo.
    if (skipBlanks(line, scan.end) != line.size()) return {0, EntryRefusal::redo};
    try {
        return {toSingle(scan.value), EntryRefusal::none};
    } catch (const Fault&) {
        // The reader's 64-bit value is beyond what a 32-bit real item holds.
        return {0, EntryRefusal::overflow};
    }
}

std::optional<std::string> convertTextEntry(std::string_view line) {
    const std::size_t start = skipBlanks(line, 0);
    if (start < line.size() && line[start] == '"') {
        const std::size_t close = line.find('"', start + 1);
        // A quote left open takes the rest of the line, trailing blanks included.
        if (close == std::string_view::npos) return std::string(line.substr(start + 1));
        if (skipBlanks(line, close + 1) != line.size()) return std::nullopt;
        return std::string(line.substr(start + 1, close - start - 1));
    }
    // Reached just for unquoted text, so a comma between quotes is kept while a bare a,b is
    // refused.
    if (line.find(',', start) != std::string_view::npos) return std::nullopt;
    std::size_t end = line.size();
    while (end > start && line[end - 1] == ' ') --end;
    return std::string(line.substr(start, end - start));
}

}  // namespace vk
