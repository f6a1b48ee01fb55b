/*
 * Forks a child onto a pseudo terminal and plays the terminal at its other end: it collects what
 * the child writes, answers its attribute queries and feeds it typed bytes, late if asked. No
 * thread runs in the background, so queued bytes move only while a caller is in readFor, send or
 * deliver; the timed waits therefore loop through readFor in short slices, which also keeps a
 * child from blocking on a full pty. The child's wait status can be collected only once and is
 * kept in status_. The free functions at the end interpret captured output and wait statuses.
 */
#include "pty_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace vk::test {

namespace {

using Clock = std::chrono::steady_clock;

// Only this exact spelling of the request is recognised; the equivalent with an explicit 0
// parameter gets no answer.
constexpr std::string_view attributeQuery = "\033[c";

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The test's environment with the terminal type and a UTF-8 locale; no size from the
// environment, so that the pty's own size counts.
std::vector<std::string> childEnvironment(const PtyOptions& options) {
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry = *e;
        const std::string_view name = entry.substr(0, entry.find('='));
        if (name == "TERM" || name == "LANG" || name == "LC_ALL" || name == "LINES" ||
            name == "COLUMNS") {
            continue;
        }
        result.emplace_back(entry);
    }
    result.push_back("TERM=" + options.term);
    result.emplace_back("LANG=C.UTF-8");
    result.emplace_back("LC_ALL=C.UTF-8");
    result.insert(result.end(), options.environment.begin(), options.environment.end());
    return result;
}

// In the child: the pty as standard input and output, the signal state asked for.
void prepareChild(const char* slaveName, const PtyOptions& options) {
    int slave = -1;
    if (options.controllingTerminal) {
        // A freshly forked child leads no process group, so setsid succeeds; the new session has
        // no terminal yet, which lets TIOCSCTTY claim this one.
        setsid();
        slave = open(slaveName, O_RDWR);
        ioctl(slave, TIOCSCTTY, 0);
    } else {
        setpgid(0, 0);
        slave = open(slaveName, O_RDWR | O_NOCTTY);
    }
    const int input = options.inputReadOnly ? open(slaveName, O_RDONLY | O_NOCTTY) : slave;
    // 126 marks a failed setup, apart from the 127 of a failed execve. _exit skips the exit
    // handlers and stdio buffers copied from the test.
    if (slave < 0 || input < 0) _exit(126);
    dup2(input, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    if (options.errorFd >= 0) dup2(options.errorFd, STDERR_FILENO);
    // Only descriptors above the standard three are closed, as open may itself have returned one
    // of those.
    if (input > STDERR_FILENO) close(input);
    if (slave > STDERR_FILENO) close(slave);

    // Ignored signals and the signal mask survive execve, so both are set from scratch; otherwise
    // the test runner's own state would leak into the program.
    for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
    for (int s : options.ignored) signal(s, SIG_IGN);
    sigset_t mask;
    sigemptyset(&mask);
    for (int s : options.blocked) sigaddset(&mask, s);
    sigprocmask(SIG_SETMASK, &mask, nullptr);

    // Tests may end the process by a signal; with a zero limit that leaves no core file.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
}

}  // namespace

PtyProcess::PtyProcess(const std::string& path, const PtyOptions& options) {
    std::vector<std::string> environment = childEnvironment(options);
    std::vector<char*> envp;
    // envp points into the strings of environment, so that vector must not change from here on and
    // must live until the fork in start.
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = path;
    start(
        [&] {
            std::vector<std::string> arguments = options.arguments;
            std::vector<char*> argv = {program.data()};
            for (std::string& a : arguments) argv.push_back(a.data());
            argv.push_back(nullptr);
            execve(program.c_str(), argv.data(), envp.data());
            // Reached only when execve fails; 127 is the shell's status for a command that could
            // not be run.
            _exit(127);
        },
        options);
}

PtyProcess::PtyProcess(const std::function<void()>& body, const PtyOptions& options) {
    start(body, options);
}

void PtyProcess::start(const std::function<void()>& body, const PtyOptions& options) {
    answers_ = options.answers;
    delay_ = options.delay;
    answerDelay_ = options.answerDelay;
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The slave can be opened only after grantpt and unlockpt have succeeded on the master.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) fail("posix_openpt");
    const std::string slaveName = ptsname(master_);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    size.ws_xpixel = options.xpixel;
    size.ws_ypixel = options.ypixel;
    // Set before the fork, so that the child finds the right size at its first look.
    ioctl(master_, TIOCSWINSZ, &size);
    // While the test holds this descriptor the master sees no end of file, even if the child
    // closes its own; waitExit relies on closing it. O_NOCTTY keeps the pty from becoming the
    // test's controlling terminal.
    slave_ = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) fail("open " + slaveName);

    pid_ = fork();
    if (pid_ < 0) fail("fork");
    if (pid_ == 0) {
        prepareChild(slaveName.c_str(), options);
        body();
        _exit(0);
    }
    // Parent and child both make this call, so the group exists whichever runs first; the later
    // call may fail without harm.
    if (!options.controllingTerminal) setpgid(pid_, pid_);
}

PtyProcess::~PtyProcess() {
    // running() collects a child that has already ended, so the signals below go only to a process
    // not yet reaped, whose pid cannot have been reused.
    if (running()) {
        stallOutput(false);
        kill(pid_, SIGKILL);
        kill(pid_, SIGCONT);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

void PtyProcess::readFor(Millis timeout) {
    deliver();
    for (const auto& [when, bytes] : inFlight_) {
        // The wait is cut short for the next queued bytes, rounded up so that it does not wake too
        // early: with a timeout of 50 ms and bytes due in 2.3 ms it becomes 3 ms. Overdue bytes
        // make it 0.
        const auto due = std::chrono::ceil<Millis>(when - Clock::now());
        timeout = std::clamp(due, Millis(0), timeout);
    }
    if (master_ < 0) {
        // After hangUp there is nothing to read, but the time must still pass or the callers'
        // loops would spin.
        poll(nullptr, 0, static_cast<int>(timeout.count()));
        return;
    }
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return deliver();
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    // A read error, as when no slave descriptor is left open, leaves output_ unchanged; waitExit
    // takes that as the end.
    if (n <= 0) return;
    output_.append(buffer, static_cast<std::size_t>(n));
    // The search runs over the collected output, not just this buffer, so a query split between
    // two reads is found once its last byte arrives. Moving answered_ past each match keeps it
    // from being answered twice.
    for (std::size_t at; (at = output_.find(attributeQuery, answered_)) != std::string::npos;) {
        answered_ = at + attributeQuery.size();
        send(answers_, delay_ + answerDelay_);
    }
    deliver();
}

void PtyProcess::send(std::string_view bytes, Millis delay) {
    // With entries queued, even undelayed bytes join the queue, so that earlier ones already due
    // are written first. Entries not yet due are passed over, so a slow answer does not hold up
    // later typing.
    if (delay.count() > 0 || !inFlight_.empty()) {
        inFlight_.emplace_back(Clock::now() + delay, std::string(bytes));
        return deliver();
    }
    while (!bytes.empty() && master_ >= 0) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void PtyProcess::deliver() {
    const auto now = Clock::now();
    // In the order sent, each once its delay is over.
    for (auto due = inFlight_.begin(); due != inFlight_.end();) {
        if (due->first > now) {
            ++due;
            continue;
        }
        // Taken out of the queue before writing: rest views this string, and the erased entry
        // would leave it dangling. If a write fails, the remainder of these bytes is dropped.
        const std::string bytes = std::move(due->second);
        due = inFlight_.erase(due);
        std::string_view rest = bytes;
        while (!rest.empty() && master_ >= 0) {
            const ssize_t n = write(master_, rest.data(), rest.size());
            if (n <= 0) return;
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
    }
}

void PtyProcess::pump(Millis duration) {
    const auto deadline = Clock::now() + duration;
    // readFor may return early, on output or on queued bytes coming due, so the time left is
    // worked out anew from the deadline each round.
    for (auto left = duration; left.count() > 0;
         left = std::chrono::duration_cast<Millis>(deadline - Clock::now())) {
        readFor(std::min(left, Millis(50)));
    }
}

bool PtyProcess::waitForOutput(std::string_view text, std::size_t from, Millis limit) {
    const auto deadline = Clock::now() + limit;
    // The text is looked for before the clock, so output already there succeeds even with a limit
    // of 0.
    while (output_.find(text, from) == std::string::npos) {
        const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        readFor(std::min(left, Millis(50)));
    }
    return true;
}

void PtyProcess::type(std::string_view bytes) {
    send(bytes, delay_);
}

int PtyProcess::unreadInput() const {
    // Counted as a shell reading keys one by one would find them, not by lines.
    termios modes{};
    // Gives -1 once waitExit has closed slave_. The mode change below acts on the terminal itself,
    // so the process sees it too.
    if (slave_ < 0 || tcgetattr(slave_, &modes) != 0) return -1;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    int bytes = 0;
    if (tcsetattr(slave_, TCSANOW, &modes) != 0 || ioctl(slave_, FIONREAD, &bytes) != 0) return -1;
    return bytes;
}

void PtyProcess::signal(int number) {
    kill(pid_, number);
}

void PtyProcess::hangUp() {
    if (master_ >= 0) close(master_);
    // The -1 tells readFor, send and deliver that the terminal is gone; output_ stays readable.
    master_ = -1;
}

void PtyProcess::stallOutput(bool stalled) {
    if (slave_ >= 0 && master_ >= 0) tcflow(slave_, stalled ? TCOOFF : TCOON);
}

bool PtyProcess::running() {
    if (status_) return false;
    int status = 0;
    // This call reaps the child, so the status is stored at once and later calls return before
    // asking again. Without WUNTRACED a stopped child counts as running.
    if (waitpid(pid_, &status, WNOHANG) == pid_ && (WIFEXITED(status) || WIFSIGNALED(status))) {
        status_ = status;
        return false;
    }
    return true;
}

std::optional<int> PtyProcess::waitExit(Millis limit) {
    const auto deadline = Clock::now() + limit;
    while (running()) {
        if (Clock::now() >= deadline) return std::nullopt;
        // Reading while waiting lets a child blocked on a full pty finish its writes and exit. On
        // a timeout slave_ stays open, so the wait can be repeated.
        readFor(Millis(5));
    }
    // With the last slave descriptor closed the master reads everything the process wrote (the
    // pty hands it over asynchronously), then end of file.
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
    while (master_ >= 0 && Clock::now() < deadline) {
        const std::size_t before = output_.size();
        readFor(std::chrono::duration_cast<Millis>(deadline - Clock::now()));
        // A round that adds nothing ends the draining. The status is returned even if the deadline
        // cuts this loop short.
        if (output_.size() == before) break;
    }
    return status_;
}

bool PtyProcess::waitStopped(Millis limit) {
    const auto deadline = Clock::now() + limit;
    while (!status_) {
        int status = 0;
        const pid_t got = waitpid(pid_, &status, WNOHANG | WUNTRACED);
        if (got == pid_ && WIFSTOPPED(status)) return true;
        // Anything but a stop here is the child's end, now reaped; unless kept, running() could
        // never learn of it.
        if (got == pid_) status_ = status;
        if (Clock::now() >= deadline) return false;
        readFor(Millis(5));
    }
    return false;
}

char PtyProcess::state() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (name) state ...: the name may hold blanks, the state follows the last ')'.
    const std::size_t close = line.rfind(')');
    // In "42 (a b) S 1" the last ')' is at index 7, so the state is at 9. '?' stands for a missing
    // entry, as after the process was reaped.
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

bool PtyProcess::waitSleeping(Millis limit) {
    const auto deadline = Clock::now() + limit;
    while (state() != 'S') {
        if (Clock::now() >= deadline) return false;
        readFor(Millis(2));
    }
    return true;
}

double PtyProcess::cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    // A reaped process has no entry and reads as 0, so ask before waitExit.
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long ticks = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n >= 14) ticks += std::stol(field);
    }
    // With 100 ticks a second, a utime of 150 and a stime of 50 give 2.0 seconds.
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::map<int, bool> privateModes(std::string_view output) {
    std::map<int, bool> modes;
    // Later settings overwrite earlier ones: "\033[?1049;25h" followed by "\033[?25l" gives 1049
    // on and 25 off.
    for (std::size_t at = 0; (at = output.find("\033[?", at)) != std::string_view::npos;) {
        at += 3;
        std::size_t end = at;
        while (end < output.size() &&
               (std::isdigit(static_cast<unsigned char>(output[end])) || output[end] == ';')) {
            ++end;
        }
        // Skips sequences cut off at the end or with another final byte; at already lies past the
        // introducer, so the search moves on.
        if (end == output.size() || (output[end] != 'h' && output[end] != 'l')) continue;
        const bool on = output[end] == 'h';
        std::string_view parameters = output.substr(at, end - at);
        while (!parameters.empty()) {
            const std::size_t semicolon = parameters.find(';');
            const std::string number(parameters.substr(0, semicolon));
            if (!number.empty()) modes[std::stoi(number)] = on;
            if (semicolon == std::string_view::npos) break;
            parameters.remove_prefix(semicolon + 1);
        }
        at = end;
    }
    return modes;
}

int lastCursorShape(std::string_view output) {
    int shape = -1;
    for (std::size_t at = 0; (at = output.find("\033[", at)) != std::string_view::npos;) {
        at += 2;
        std::size_t end = at;
        while (end < output.size() && std::isdigit(static_cast<unsigned char>(output[end]))) ++end;
        // At least one digit is required: "\033[3 q" gives 3, while "\033[ q" leaves the shape as
        // it was.
        if (end > at && output.substr(end, 2) == " q") {
            shape = std::stoi(std::string(output.substr(at, end - at)));
        }
    }
    return shape;
}

std::string describeStatus(std::optional<int> status) {
    if (!status) return "still running";
    if (WIFEXITED(*status)) return "exited with status " + std::to_string(WEXITSTATUS(*status));
    if (WIFSIGNALED(*status)) {
        // sigabbrev_np gives the name without its SIG prefix, so a SIGKILL reads "ended by signal
        // KILL".
        return std::string("ended by signal ") + sigabbrev_np(WTERMSIG(*status));
    }
    return "status " + std::to_string(*status);
}

}  // namespace vk::test
