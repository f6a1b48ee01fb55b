#include "platform/terminal/terminal_probe.hpp"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace vk {

namespace {

long nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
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

bool terminalShowsSixel(int fd, int timeoutMs) {
    static constexpr char query[] = "\033[c";
    if (write(fd, query, sizeof query - 1) != static_cast<ssize_t>(sizeof query - 1)) {
        return false;
    }
    std::string answer;
    const long deadline = nowMs() + timeoutMs;
    const auto complete = [&answer] {
        const auto start = answer.find("\033[?");
        return start != std::string::npos && answer.find('c', start) != std::string::npos;
    };
    while (!complete()) {
        const long left = deadline - nowMs();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[64];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        answer.append(buffer, static_cast<std::size_t>(n));
        if (answer.size() > 256) return false;
    }
    return answerReportsSixel(answer);
}

}  // namespace vk
