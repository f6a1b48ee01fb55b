/*
 * Serves typed items one after another from lines of comma-separated text. The shared read skips
 * blanks, lets a callback parse one item and move a local index past it, then checks for a
 * separator and stores the new position. The three public readers supply just the callback and the
 * value of an empty item.
 */
#include "console/value_lists.hpp"

#include <string_view>
#include <utility>

#include "console/characters.hpp"
#include "console/number_model.hpp"
#include "console/number_reader.hpp"

namespace vk {

namespace {

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

}  // namespace

ValueLists::ValueLists(std::vector<std::string> lines) : lines_(std::move(lines)) {}

void ValueLists::restoreList(std::size_t line) {
    line_ = line;
    offset_ = 0;
}

// The read position moves only once the item and its separator are read, so a fault leaves it
// where it was.
template <typename ReadItem, typename Value>
Value ValueLists::read(ReadItem readItem, Value empty) {
    // Once the lines are used up, reads keep faulting until restoreList sets a valid line.
    if (line_ >= lines_.size()) throw Fault(FaultKind::outOfData);
    const std::string_view text = lines_[line_];
    std::size_t at = skipBlanks(text, offset_);
    // An empty item (two commas in a row, or nothing before the end of the line).
    Value value = (at >= text.size() || text[at] == ',') ? std::move(empty) : readItem(text, at);
    at = skipBlanks(text, at);
    if (at >= text.size()) {
        line_ += 1;
        offset_ = 0;
    } else if (text[at] == ',') {
        // After a trailing comma this equals the line's length, so "5," yields 5 and then one
        // empty item before the next line begins.
        offset_ = at + 1;
    } else {
        throw Fault(FaultKind::syntaxError);
    }
    return value;
}

namespace {

// Reads one number item, turning the reader's refusals into faults.
double scanListNumber(std::string_view text, std::size_t& at) {
    const NumberScan scan = scanNumber(text, at);
    switch (scan.refusal) {
        case NumberRefusal::overflow:
            throw Fault(FaultKind::overflow);
        case NumberRefusal::typeMismatch:
            throw Fault(FaultKind::typeMismatch);
        case NumberRefusal::none:
            break;
    }
    at = scan.end;
    return scan.value;
}

}  // namespace

float ValueLists::readNumber() {
    return read(
        [](std::string_view text, std::size_t& at) { return toSingle(scanListNumber(text, at)); },
        0.0f);
}

std::int16_t ValueLists::readWhole() {
    return read(
        [](std::string_view text, std::size_t& at) { return toInt16(scanListNumber(text, at)); },
        std::int16_t{0});
}

std::string ValueLists::readText() {
    return read(
        [](std::string_view text, std::size_t& at) {
            if (text[at] == '"') {
                const std::size_t close = text.find('"', at + 1);
                // An unclosed quote runs to the end of the line; commas and blanks inside the
                // quotes belong to the item.
                const std::size_t stop = close == std::string_view::npos ? text.size() : close;
                std::string item(text.substr(at + 1, stop - at - 1));
                at = close == std::string_view::npos ? text.size() : close + 1;
                return item;
            }
            std::size_t stop = text.find(',', at);
            if (stop == std::string_view::npos) stop = text.size();
            // Blanks before the comma are dropped from the item, but the index goes to the comma
            // itself: "AB , C" gives AB and index 3.
            std::size_t last = stop;
            while (last > at && isBlank(text[last - 1])) --last;
            std::string item(text.substr(at, last - at));
            at = stop;
            return item;
        },
        std::string{});
}

}  // namespace vk
