#include "platform/terminal/terminal_probe.hpp"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/terminal/terminal_kitty.hpp"

namespace vk {

namespace {

constexpr std::string_view sizeQueries = "\033[16t\033[14t";
constexpr std::string_view deviceAttributesQuery = "\033[c";

long nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

bool deviceAttributesAnswered(std::string_view answers) {
    const auto start = answers.find("\033[?");
    return start != std::string_view::npos && answers.find('c', start) != std::string_view::npos;
}

// The two numbers of a window report CSI kind ; a ; b t, or false when none is there.
bool windowReport(std::string_view answers, std::string_view kind, int& a, int& b) {
    const std::string prefix = "\033[" + std::string(kind) + ";";
    const auto start = answers.find(prefix);
    if (start == std::string_view::npos) return false;
    const auto end = answers.find('t', start);
    if (end == std::string_view::npos) return false;
    const std::string numbers(answers.substr(start + prefix.size(), end - start - prefix.size()));
    char* rest = nullptr;
    a = static_cast<int>(std::strtol(numbers.c_str(), &rest, 10));
    if (*rest != ';') return false;
    b = static_cast<int>(std::strtol(rest + 1, &rest, 10));
    return *rest == '\0' && a > 0 && b > 0;
}

}  // namespace

bool answerReportsSixel(std::string_view answer) {
    const auto start = answer.find("\033[?");
    if (start == std::string_view::npos) return false;
    const auto end = answer.find('c', start);
    if (end == std::string_view::npos) return false;
    std::string_view params = answer.substr(start + 3, end - start - 3);
    while (!params.empty()) {
        const auto semicolon = params.find(';');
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
    readPaletteAnswers(answers, f.palette);
    int height = 0, width = 0;
    if (windowReport(answers, "6", height, width)) {
        f.cellWidth = width;
        f.cellHeight = height;
    } else if (windowReport(answers, "4", height, width) && rows > 0 && columns > 0) {
        f.cellWidth = width / columns;
        f.cellHeight = height / rows;
    }
    return f;
}

bool sendProbe(int fd, bool askPalette) {
    std::string query(kittyQuery);
    query += sizeQueries;
    if (askPalette) query += paletteQuery;
    query += deviceAttributesQuery;
    return write(fd, query.data(), query.size()) == static_cast<ssize_t>(query.size());
}

TerminalFeatures readProbeAnswers(int fd, int timeoutMs, int rows, int columns) {
    std::string answers;
    const long deadline = nowMs() + timeoutMs;
    while (!deviceAttributesAnswered(answers)) {
        const long left = deadline - nowMs();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        answers.append(buffer, static_cast<std::size_t>(n));
        if (answers.size() > 4096) break;
    }
    return featuresFromAnswers(answers, rows, columns);
}

}  // namespace vk
