// Runs voltkit-script on long key scripts fed through a pipe, its output thrown away, and
// reports its peak resident size and the time taken (medians of several runs): a million keys, a
// hundred thousand shots, and runs longer than the watchdog's limit (twice the time out and 5 s
// more), which a responsive program must play to the end. Fails when a run does not end with
// status 0.
// Usage: script_memory_bench [--runs N] [--scale FRACTION] PATH_TO_VOLTKIT_SCRIPT
// (--scale shortens every script, for a brief run.)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double nowSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Run {
    long peakKib = 0;
    double seconds = 0;
    int status = -1;
};

std::string repeated(const std::string& piece, int times) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

bool writeAll(int descriptor, const char* data, std::size_t size) {
    for (std::size_t at = 0; at < size;) {
        const ssize_t written = write(descriptor, data + at, size - at);
        if (written <= 0) return false;
        at += static_cast<std::size_t>(written);
    }
    return true;
}

// The script `piece` repeated `count` times is written as it goes, so that this process stays
// small: the child's peak counts this process's size at the moment it starts the driver.
Run play(const char* driver, const char* timeout, const std::string& piece, int count) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const double start = nowSeconds();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[0], 0);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, 1);
        close(nowhere);
        execl(driver, driver, "--timeout", timeout, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[0]);
    const int perChunk = std::max(1, static_cast<int>(65536 / piece.size()));
    const std::string chunk = repeated(piece, perChunk);
    for (int done = 0; done < count; done += perChunk) {
        const std::size_t size =
            piece.size() * static_cast<std::size_t>(std::min(perChunk, count - done));
        if (!writeAll(pipeEnds[1], chunk.data(), size)) break;
    }
    close(pipeEnds[1]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Run run;
    run.seconds = nowSeconds() - start;
    run.peakKib = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const char* driver = nullptr;
    int runs = 3;
    double scale = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--scale" && i + 1 < argc) {
            scale = std::atof(argv[++i]);
        } else {
            driver = argv[i];
        }
    }
    if (driver == nullptr || !(scale > 0)) {
        std::fprintf(stderr,
                     "usage: script_memory_bench [--runs N] [--scale FRACTION] "
                     "PATH_TO_VOLTKIT_SCRIPT\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);  // a driver that ends early must not end the benchmark

    struct Case {
        const char* name;
        const char* timeout;
        std::string piece;
        int count;
    };
    const Case cases[] = {
        {"1,000,000 keys", "10", "x", 1000000},
        {"100,000 shots", "10", "{Shot s}", 100000},
        {"2,000,000 keys", "10", "x", 2000000},
        {"6,000,000 keys, --timeout 0.5", "0.5", "x", 6000000},
    };
    bool failed = false;
    std::printf("%s, median of %d runs, scripts scaled by %g\n", driver, runs, scale);
    std::fflush(stdout);
    for (const Case& c : cases) {
        std::vector<long> peaks;
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const int count = std::max(1, static_cast<int>(c.count * scale));
            const Run run = play(driver, c.timeout, c.piece, count);
            if (run.status != 0) {
                std::printf("%s: run %d ended with status %d\n", c.name, i + 1, run.status);
                std::fflush(stdout);
                failed = true;
            }
            peaks.push_back(run.peakKib);
            times.push_back(run.seconds);
        }
        std::printf("%-34s peak RSS %8.1f MiB   %6.2f s\n", c.name,
                    static_cast<double>(median(peaks)) / 1024, median(times));
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
