/*
 * Asks the terminal about its graphics abilities and parses the replies. sendProbe writes the
 * queries in one go, answerEndsProbe recognises the reply that closes the exchange, and
 * featuresFromAnswers searches the collected bytes for each answer. A missing or malformed answer
 * leaves its feature off or the cell size at zero.
 */
#include "platform/terminal/terminal_probe.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/terminal/terminal_kitty.hpp"

namespace vk {

namespace {

constexpr std::string_view sizeQueries = "\033[16t\033[14t";
constexpr std::string_view deviceAttributesQuery = "\033[c";

// The two numbers of a window report CSI kind ; a ; b t, or false when none is there.
// Numbers above limit count as none.
bool windowReport(std::string_view answers, std::string_view kind, int& a, int& b) {
    constexpr long limit = 1L << 20;
    const std::string prefix = "\033[" + std::string(kind) + ";";
    const auto start = answers.find(prefix);
    if (start == std::string_view::npos) return false;
    const auto end = answers.find('t', start);
    if (end == std::string_view::npos) return false;
    // strtol needs a terminated string, which a view doesn't promise, hence the copy.
    const std::string numbers(answers.substr(start + prefix.size(), end - start - prefix.size()));
    char* rest = nullptr;
    const long first = std::strtol(numbers.c_str(), &rest, 10);
    if (*rest != ';') return false;
    const long second = std::strtol(rest + 1, &rest, 10);
    // Requiring the end of the text refuses a third number, and the limit keeps the casts to int
    // in range. "\033[6;16;8t" gives a = 16 and b = 8.
    if (*rest != '\0' || first <= 0 || second <= 0 || first > limit || second > limit) {
        return false;
    }
    a = static_cast<int>(first);
    b = static_cast<int>(second);
    return true;
}

}  // namespace

bool saneCellSize(long width, long height) {
    return width > 0 && height > 0 && width <= maxCellWidth && height <= maxCellHeight;
}

bool answerReportsSixel(std::string_view answer) {
    const auto start = answer.find("\033[?");
    if (start == std::string_view::npos) return false;
    const auto end = answer.find('c', start);
    if (end == std::string_view::npos) return false;
    std::string_view params = answer.substr(start + 3, end - start - 3);
    while (!params.empty()) {
        const auto semicolon = params.find(';');
        // Compares whole parameters, so the 4 in "64" or "14" doesn't count.
        if (params.substr(0, semicolon) == "4") return true;
        if (semicolon == std::string_view::npos) break;
        params.remove_prefix(semicolon + 1);
    }
    return false;
}

TerminalFeatures featuresFromAnswers(std::string_view answers, int rows, int columns) {
    TerminalFeatures f;
    f.kitty = answerReportsKitty(answers);
    f.sixel = answerReportsSixel(answers);
    int height = 0, width = 0;
    // These reports give the height before the width.
    if (windowReport(answers, "6", height, width)) {
        f.cellWidth = width;
        f.cellHeight = height;
    } else if (windowReport(answers, "4", height, width) && rows > 0 && columns > 0) {
        // Whole pixels only: 1284 pixels over 80 columns give 16.
        f.cellWidth = width / columns;
        f.cellHeight = height / rows;
    }
    // Both are cleared together, so a size is either complete or absent.
    if (!saneCellSize(f.cellWidth, f.cellHeight)) f.cellWidth = f.cellHeight = 0;
    return f;
}

bool sendProbe(int fd) {
    std::string query(kittyQuery);
    query += sizeQueries;
    // Sent last, so that its reply marks the end of the answers to the queries before it.
    query += deviceAttributesQuery;
    // A partial write counts as failure and isn't resumed.
    return write(fd, query.data(), query.size()) == static_cast<ssize_t>(query.size());
}

bool sendSyncQuery(int fd) {
    return write(fd, deviceAttributesQuery.data(), deviceAttributesQuery.size()) ==
           static_cast<ssize_t>(deviceAttributesQuery.size());
}

bool answerEndsProbe(std::string_view answer) {
    return answer.starts_with("\033[?") && answer.ends_with('c');
}

}  // namespace vk
