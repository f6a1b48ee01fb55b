// Drives the voltkit executable on a pseudo-terminal of 80 x 25 cells, as a terminal without
// pixel graphics does (it answers the device-attributes query only), and reports the figures of
// the terminal front end:
//   wake-ups per second while the program waits (menu, entry, graphics screen),
//   bytes written per character typed into an entry,
//   start-up time to the drawn menu against /bin/true started the same way,
//   system calls per character typed into an entry (where strace is installed),
//   peak memory and processor time of a 1 MB paste at the menu,
//   and, with --callgrind, instruction counts: per typed character, per second of waiting, for
//   the start-up to the drawn menu, and for option 8 from its last Enter to the drawn plot.
// Every figure is the median of several samples.
// Usage: terminal_pty_bench PATH_TO_VOLTKIT [--callgrind] [--runs N] [--idle-ms N] [-- ARGS]
// Exits 1 when the program does not reach a screen it should.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? T{} : values[values.size() / 2];
}

struct Options {
    std::string voltkit;
    std::vector<std::string> arguments;  // voltkit's own, after --
    bool callgrind = false;
    int runs = 9;
    int idleMs = 3000;  // how long each wait is watched
    std::string dumpDir;
};

struct Program {
    pid_t pid = -1;
    int fd = -1;
    std::string output;
    double seenMs = 0;     // when readOutput last found what it waited for
    std::string dumpFile;  // callgrind's output file, when run under it
    int dumps = 0;
};

// Starts argv on a new pseudo-terminal of 80 x 25 cells.
Program start(const std::vector<std::string>& argv) {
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
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return p;
}

Program startVoltkit(const Options& o, const std::string& dumpName = {}) {
    std::vector<std::string> argv = {o.voltkit};
    if (o.callgrind) {
        argv.insert(argv.begin(), {"/usr/bin/valgrind", "--tool=callgrind", "--quiet",
                                   "--callgrind-out-file=" + o.dumpDir + "/" + dumpName});
    }
    argv.insert(argv.end(), o.arguments.begin(), o.arguments.end());
    Program p = start(argv);
    p.dumpFile = o.dumpDir + "/" + dumpName;
    return p;
}

// Reads what the program writes, answering its device-attributes query as a terminal without
// sixel does, until `until` is in the output (when given) and then nothing came for quietMs.
// Returns the bytes read.
std::size_t readOutput(Program& p, const std::string& until, int quietMs, int limitMs = 30000) {
    const std::size_t before = p.output.size();
    const double deadline = nowMs() + limitMs;
    bool seen = until.empty();
    while (nowMs() < deadline) {
        pollfd fds{p.fd, POLLIN, 0};
        if (poll(&fds, 1, quietMs) <= 0) {
            if (seen) break;
            continue;
        }
        char buffer[65536];
        const ssize_t n = read(p.fd, buffer, sizeof buffer);
        if (n <= 0) break;
        const std::size_t old = p.output.size();
        p.output.append(buffer, static_cast<std::size_t>(n));
        if (p.output.find("\033[c", old > 2 ? old - 2 : 0) != std::string::npos) {
            static constexpr char answer[] = "\033[?62;22c";
            if (write(p.fd, answer, sizeof answer - 1) < 0) break;
        }
        if (!seen && p.output.find(until, before) != std::string::npos) {
            seen = true;
            p.seenMs = nowMs();
        }
    }
    return p.output.size() - before;
}

void type(Program& p, const std::string& keys) {
    if (write(p.fd, keys.data(), keys.size()) < 0) std::perror("write");
}

// Voluntary context switches of a process: one for every time it blocked and woke again.
long wakeups(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
    }
    return 0;
}

void callgrindCommand(const Program& p, const char* command) {
    const std::string line = std::string("callgrind_control ") + command + " " +
                             std::to_string(p.pid) + " >/dev/null 2>&1";
    if (std::system(line.c_str()) != 0) std::fprintf(stderr, "%s failed\n", line.c_str());
}

// Instructions since the last zeroing, from a fresh dump.
long long dumpInstructions(Program& p) {
    callgrindCommand(p, "-d");
    const std::string file = p.dumpFile + "." + std::to_string(++p.dumps);
    for (int i = 0; i < 100; ++i) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("summary:", 0) == 0) return std::atoll(line.c_str() + 8);
        }
        usleep(50000);
    }
    std::fprintf(stderr, "no callgrind dump in %s\n", file.c_str());
    return -1;
}

void finish(Program& p) {
    type(p, "9");
    readOutput(p, "", 300, 5000);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(p.pid, &status, WNOHANG) == 0; ++i) usleep(50000);
    if (waitpid(p.pid, &status, WNOHANG) == 0) {
        kill(p.pid, SIGTERM);
        waitpid(p.pid, &status, 0);
    }
    close(p.fd);
}

const std::string menuDrawn = "9. Quit.";
// Only changed cells are sent: markers hold no blank that may already stand on the terminal.
const std::string entryShown = "(Volts)";
const std::string plotDrawn = "Fo= 5033";
const std::string plotKeys = "81\r1\r10";  // option 8 up to its last entry

bool startupTimes(const Options& o) {
    bool ok = true;
    std::vector<double> voltkit, trueTimes;
    for (int i = 0; i < o.runs; ++i) {
        double t0 = nowMs();
        Program p = startVoltkit(o);
        readOutput(p, menuDrawn, 1);
        voltkit.push_back(p.seenMs - t0);
        ok = ok && p.output.find(menuDrawn) != std::string::npos;
        finish(p);
        t0 = nowMs();
        Program t = start({"/bin/true"});
        readOutput(t, "", 1000);
        int status = 0;
        waitpid(t.pid, &status, 0);
        trueTimes.push_back(nowMs() - t0);
        close(t.fd);
    }
    const double v = median(voltkit), t = median(trueTimes);
    std::printf("start-up to the drawn menu: %.2f ms; /bin/true: %.2f ms; ratio %.2f\n", v, t,
                v / t);
    return ok;
}

bool waitingWakeups(const Options& o) {
    Program p = startVoltkit(o);
    readOutput(p, menuDrawn, 100);
    const auto perSecond = [&p, &o](const char* where) {
        const long before = wakeups(p.pid);
        readOutput(p, "", o.idleMs, o.idleMs);
        std::printf("wake-ups per second while waiting %s: %.1f\n", where,
                    static_cast<double>(wakeups(p.pid) - before) * 1000.0 / o.idleMs);
    };
    perSecond("at the menu");
    type(p, "2");
    readOutput(p, entryShown, 100);
    perSecond("in an entry");

    std::vector<std::size_t> bytes;
    for (int i = 0; i < o.runs; ++i) {
        type(p, "1");
        bytes.push_back(readOutput(p, "", 100, 2000));
    }
    std::printf("bytes written per typed character: %zu\n", median(bytes));
    type(p, "\r\r\r\rx");
    readOutput(p, "", 300);  // the menu back; some of its cells stand there already
    type(p, plotKeys + "\r");
    readOutput(p, plotDrawn, 100);
    const bool plotted = p.output.find(plotDrawn) != std::string::npos;
    perSecond("on the graphics screen");
    type(p, "x");
    readOutput(p, menuDrawn, 100);
    finish(p);
    return plotted;
}

// Writes bytes as a paste does, reading what the program writes meanwhile so that neither side
// waits for the other.
void paste(Program& p, std::string_view bytes) {
    while (!bytes.empty()) {
        pollfd fds{p.fd, POLLIN | POLLOUT, 0};
        if (poll(&fds, 1, 10000) <= 0) return;
        if (fds.revents & POLLIN) {
            char buffer[65536];
            const ssize_t n = read(p.fd, buffer, sizeof buffer);
            if (n <= 0) return;
            p.output.append(buffer, static_cast<std::size_t>(n));
        }
        if (fds.revents & POLLOUT) {
            const ssize_t n = write(p.fd, bytes.data(), std::min<std::size_t>(bytes.size(), 4096));
            if (n <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
}

// A field of /proc/PID/status in kB.
long statusKb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    }
    return 0;
}

double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    // After the name: the state is field 3; user and system time are fields 14 and 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n >= 14) ticks += std::atol(field.c_str());
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool pasteCost(const Options& o) {
    Program p = startVoltkit(o);
    readOutput(p, menuDrawn, 100);
    const double before = cpuSeconds(p.pid);
    const long startKb = statusKb(p.pid, "VmRSS");
    paste(p, std::string(1 << 20, 'x'));  // no option of the menu
    readOutput(p, "", 500);
    std::printf("a 1 MB paste at the menu: peak memory %ld kB (%ld kB before), %.2f s of CPU\n",
                statusKb(p.pid, "VmHWM"), startKb, cpuSeconds(p.pid) - before);
    type(p, "2");
    const bool ok = readOutput(p, entryShown, 100) > 0;
    finish(p);
    return ok;
}

// Counts the system calls of the program with strace attached while characters are typed.
void systemCallsPerCharacter(const Options& o) {
    if (access("/usr/bin/strace", X_OK) != 0) {
        std::printf("system calls per typed character: not counted (no strace)\n");
        return;
    }
    char file[] = "/tmp/voltkit-strace-XXXXXX";
    const int fd = mkstemp(file);
    if (fd < 0) return;
    close(fd);
    Program p = startVoltkit(o);
    readOutput(p, menuDrawn, 100);
    type(p, "2");
    readOutput(p, entryShown, 100);
    const pid_t tracer = fork();
    if (tracer == 0) {
        const std::string pid = std::to_string(p.pid);
        execl("/usr/bin/strace", "strace", "-qq", "-o", file, "-p", pid.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    readOutput(p, "", 500, 500);  // while strace attaches
    const int characters = 5;
    for (int i = 0; i < characters; ++i) {
        type(p, "1");
        readOutput(p, "", 100, 2000);
    }
    kill(tracer, SIGINT);
    waitpid(tracer, nullptr, 0);
    std::ifstream in(file);
    std::string line;
    long calls = 0;
    while (std::getline(in, line)) ++calls;
    unlink(file);
    std::printf("system calls per typed character: %.1f\n",
                static_cast<double>(calls) / characters);
    finish(p);
}

void instructionCounts(const Options& o) {
    std::vector<long long> startup;
    for (int i = 0; i < 3; ++i) {
        Program p = startVoltkit(o, "startup" + std::to_string(i));
        readOutput(p, menuDrawn, 300, 60000);
        startup.push_back(dumpInstructions(p));
        finish(p);
    }
    std::printf("instructions, start-up to the drawn menu: %lld\n", median(startup));

    Program p = startVoltkit(o, "session");
    readOutput(p, menuDrawn, 300, 60000);
    const auto idleCost = [&p](const char* where) {
        callgrindCommand(p, "-z");
        readOutput(p, "", 2000, 2000);
        std::printf("instructions per second while waiting %s: %lld\n", where,
                    dumpInstructions(p) / 2);
    };
    idleCost("at the menu");
    type(p, "2");
    readOutput(p, entryShown, 300, 60000);
    idleCost("in an entry");
    std::vector<long long> perCharacter;
    for (int i = 0; i < o.runs; ++i) {
        callgrindCommand(p, "-z");
        type(p, "1");
        readOutput(p, "", 300, 10000);
        perCharacter.push_back(dumpInstructions(p));
    }
    std::printf("instructions per typed character: %lld\n", median(perCharacter));
    type(p, "\r\r\r\rx");
    readOutput(p, "", 2000);
    std::vector<long long> plot;
    for (int i = 0; i < 3; ++i) {
        type(p, plotKeys);
        readOutput(p, "? 10", 300, 60000);
        callgrindCommand(p, "-z");
        type(p, "\r");
        readOutput(p, plotDrawn, 300, 60000);
        plot.push_back(dumpInstructions(p));
        if (i == 0) idleCost("on the graphics screen");
        type(p, "x");
        readOutput(p, menuDrawn, 300, 60000);
    }
    std::printf("instructions, option 8 from the last Enter to the drawn plot: %lld\n",
                median(plot));
    finish(p);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            o.arguments.assign(argv + i + 1, argv + argc);
            break;
        }
        if (a == "--callgrind") {
            o.callgrind = true;
        } else if (a == "--runs" && i + 1 < argc) {
            o.runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--idle-ms" && i + 1 < argc) {
            o.idleMs = std::max(100, std::atoi(argv[++i]));
        } else if (o.voltkit.empty() && a.rfind("--", 0) != 0) {
            o.voltkit = a;
        } else {
            std::fprintf(stderr,
                         "usage: terminal_pty_bench PATH_TO_VOLTKIT [--callgrind] [--runs N] "
                         "[--idle-ms N]\n");
            return 2;
        }
    }
    if (o.voltkit.empty()) {
        std::fprintf(
            stderr,
            "usage: terminal_pty_bench PATH_TO_VOLTKIT [--callgrind] [--runs N] [--idle-ms N]\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    Options natively = o;  // times and wake-ups without valgrind
    natively.callgrind = false;
    bool ok = startupTimes(natively);
    ok = waitingWakeups(natively) && ok;
    ok = pasteCost(natively) && ok;
    systemCallsPerCharacter(natively);
    if (o.callgrind) {
        char dir[] = "/tmp/voltkit-callgrind-XXXXXX";
        if (mkdtemp(dir) == nullptr) return 1;
        o.dumpDir = dir;
        instructionCounts(o);
        std::system(("rm -rf '" + o.dumpDir + "'").c_str());
    }
    if (!ok) std::fprintf(stderr, "voltkit did not reach the menu or the plot\n");
    return ok ? 0 : 1;
}
