// Starts voltkit-script on an empty key script (it draws the menu, prints it as the shot `end`
// and exits) and /bin/true the same way, in alternating pairs so that a change in the machine's
// load reaches both alike, and reports the median of each and their ratio. Fails when a run does
// not end with status 0.
// Usage: script_startup_bench [--runs N] PATH_TO_VOLTKIT_SCRIPT
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the program with standard input and output on /dev/null; the time to its end, or a
// negative time when it could not run or did not end with status 0.
double timedRun(const char* program) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const double start = nowMs();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program, &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const double elapsed = nowMs() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 201;
    std::string driver;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            driver = argument;
        }
    }
    if (driver.empty()) {
        std::fprintf(stderr, "usage: script_startup_bench [--runs N] PATH_TO_VOLTKIT_SCRIPT\n");
        return 2;
    }
    std::vector<double> script, trueTimes;
    for (int i = 0; i < runs; ++i) {
        const double s = timedRun(driver.c_str());
        const double t = timedRun("/bin/true");
        if (s < 0 || t < 0) {
            std::fprintf(stderr, "script_startup_bench: a run of %s failed\n",
                         s < 0 ? driver.c_str() : "/bin/true");
            return 1;
        }
        script.push_back(s);
        trueTimes.push_back(t);
    }
    const double s = median(script), t = median(trueTimes);
    std::printf("voltkit-script to the menu shot: %.2f ms; /bin/true: %.2f ms; ratio %.2f\n", s, t,
                s / t);
    return 0;
}
