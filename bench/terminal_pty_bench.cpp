// Runs the voltkit executable on a pseudo-terminal of 80 x 25 cells, answering the start-up
// query as a terminal without sixel does, and reports: the time from start to the drawn menu
// (median of several runs), the bytes written for the menu and for one character typed into an
// entry, and the processor time used while the menu waits for 5 seconds.
// Usage: terminal_pty_bench PATH_TO_VOLTKIT [--runs N]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Program {
    pid_t pid = -1;
    int fd = -1;
    std::string output;
};

Program start(const char* path) {
    Program p;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    p.pid = forkpty(&p.fd, nullptr, nullptr, &size);
    if (p.pid < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    if (p.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    return p;
}

// Reads what the program writes, answering its device-attributes query, until `until` is in
// the output or nothing came for quietMs. Returns the bytes read.
std::size_t readOutput(Program& p, const std::string& until, int quietMs) {
    const std::size_t before = p.output.size();
    for (;;) {
        pollfd fds{p.fd, POLLIN, 0};
        if (poll(&fds, 1, quietMs) <= 0) break;
        char buffer[4096];
        const ssize_t n = read(p.fd, buffer, sizeof buffer);
        if (n <= 0) break;
        const std::size_t old = p.output.size();
        p.output.append(buffer, static_cast<std::size_t>(n));
        if (p.output.find("\033[c", old > 2 ? old - 2 : 0) != std::string::npos) {
            static constexpr char answer[] = "\033[?62;22c";
            if (write(p.fd, answer, sizeof answer - 1) < 0) break;
        }
        if (!until.empty() && p.output.find(until, before) != std::string::npos) break;
    }
    return p.output.size() - before;
}

void type(Program& p, const std::string& keys) {
    if (write(p.fd, keys.data(), keys.size()) < 0) std::perror("write");
}

// Processor time of a process in nanoseconds, from /proc.
long long cpuNs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = 0;
    in >> ns;
    return ns;
}

int finish(Program& p) {
    type(p, "9");
    readOutput(p, "", 300);
    int status = 0;
    for (int i = 0; i < 20 && waitpid(p.pid, &status, WNOHANG) == 0; ++i) usleep(100000);
    if (waitpid(p.pid, &status, WNOHANG) == 0) {
        std::fprintf(stderr, "voltkit did not quit on 9; ending it\n");
        kill(p.pid, SIGTERM);
        waitpid(p.pid, &status, 0);
    }
    close(p.fd);
    return status;
}

const std::string menuDrawn = "9. Quit.";

}  // namespace

int main(int argc, char** argv) {
    const bool runsGiven = argc == 4 && std::string(argv[2]) == "--runs";
    if (argc != 2 && !runsGiven) {
        std::fprintf(stderr, "usage: terminal_pty_bench PATH_TO_VOLTKIT [--runs N]\n");
        return 2;
    }
    const int runs = runsGiven ? std::max(1, std::atoi(argv[3])) : 15;

    std::vector<double> startup;
    for (int i = 0; i < runs; ++i) {
        const double t0 = nowMs();
        Program p = start(argv[1]);
        readOutput(p, menuDrawn, 2000);
        startup.push_back(nowMs() - t0);
        finish(p);
    }
    std::sort(startup.begin(), startup.end());
    std::printf("start-up to the drawn menu: median %.1f ms (min %.1f, max %.1f, %d runs)\n",
                startup[startup.size() / 2], startup.front(), startup.back(), runs);

    Program p = start(argv[1]);
    const std::size_t menuBytes = readOutput(p, "", 300);
    std::printf("bytes written up to the drawn menu (start-up included): %zu\n", menuBytes);

    const long long cpu0 = cpuNs(p.pid);
    readOutput(p, "", 5000);
    const long long cpu1 = cpuNs(p.pid);
    std::printf("processor time while the menu waits 5 s: %.3f ms\n",
                static_cast<double>(cpu1 - cpu0) / 1e6);

    type(p, "2");
    const std::size_t optionBytes = readOutput(p, "", 300);
    type(p, "1");
    const std::size_t oneCharacterBytes = readOutput(p, "", 300);
    std::printf("bytes written for option 2's screen: %zu\n", optionBytes);
    std::printf("bytes written for one character typed into an entry: %zu\n", oneCharacterBytes);
    std::printf("menu bytes per typed-character bytes: %.0f\n",
                static_cast<double>(menuBytes) / static_cast<double>(oneCharacterBytes));
    type(p, "\r\r\r\rx");
    readOutput(p, menuDrawn, 1000);
    const int status = finish(p);
    std::printf("exit status after 9: %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
