#pragma once
// A process running on a pseudo terminal (of 80 x 25 cells unless asked): what it writes, how it
// ends.
#include <sys/types.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vk::test {

// The voltkit executable of this build, and the text that shows its menu has been drawn.
inline const std::string voltkit = VOLTKIT_BINARY_DIR "/voltkit";
inline constexpr std::string_view menuShown = "9. Quit.";

struct PtyOptions {
    // A new session with the pty as its controlling terminal, so that closing the pty sends a
    // hang-up. Otherwise a new process group in the test's session, where a stop signal stops.
    bool controllingTerminal = true;
    // Standard input opened read-only, as `voltkit < /dev/tty` has it.
    bool inputReadOnly = false;
    std::vector<int> blocked;  // signals blocked when the process starts
    std::vector<int> ignored;  // signals ignored when the process starts
    std::string term = "xterm-256color";
    std::vector<std::string> arguments;     // the program's
    std::vector<std::string> environment;   // NAME=VALUE entries set for the program
    int errorFd = -1;                       // the program's standard error, when given
    unsigned short xpixel = 0, ypixel = 0;  // the pty's size in pixels
    // What the terminal answers to the device-attributes query, all of its answers to a probe.
    std::string answers = "\033[?62;22c";
    // The link's delay: the bytes typed and answered reach the program this much later.
    std::chrono::milliseconds delay{0};
    // A terminal slow to answer: its answers come this much later again.
    std::chrono::milliseconds answerDelay{0};
    int rows = 25;
    int columns = 80;
    // Takes the window size requests the process writes (CSI 8 ; rows ; columns t), as a
    // terminal that allows them does; others ignore them.
    bool honourSizeRequests = false;
    // How long the window takes to change size, as a terminal's round trip to its display.
    std::chrono::milliseconds resizeTime{0};
};

using Millis = std::chrono::milliseconds;

class PtyProcess {
  public:
    // Runs the program at path with no arguments.
    PtyProcess(const std::string& path, const PtyOptions& options);
    // Runs body in a child process whose standard input and output are the pty; the child
    // exits with status 0 when body returns.
    PtyProcess(const std::function<void()>& body, const PtyOptions& options);
    ~PtyProcess();
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Everything the process wrote so far.
    const std::string& output() const { return output_; }

    // Reads until the output from offset `from` on contains text; false at the deadline.
    bool waitForOutput(std::string_view text, std::size_t from = 0, Millis limit = Millis(10000));
    // Types bytes at the terminal.
    void type(std::string_view bytes);
    // Reads what the process writes for a while, answering its queries.
    void pump(Millis duration);
    // Bytes typed at the terminal that no process has read yet. Leaves the terminal in
    // non-canonical mode.
    int unreadInput() const;
    // Sends a signal to the process.
    void signal(int number);
    // Closes the terminal's master side: the terminal hangs up.
    void hangUp();
    // Stops or restarts the terminal's output, as a link that takes no more data does.
    void stallOutput(bool stalled);
    // Fills what the terminal holds of output not yet read, as a frozen link does: the process
    // can write no more until the output is read (waitExit reads it).
    void fillOutput();
    // True once the process has ended, its output left unread.
    bool waitEndedUnread(Millis limit = Millis(10000));
    // The wait status once the process has ended, with all of its output read; nothing when it
    // still runs at the deadline.
    std::optional<int> waitExit(Millis limit = Millis(10000));
    // True once the process is stopped by a signal. What it wrote before may still be on its way.
    bool waitStopped(Millis limit = Millis(10000));
    // True once the process sleeps in a system call (after it was continued, say).
    bool waitSleeping(Millis limit = Millis(10000));
    // Types bytes at the terminal; true once the process has read them and sleeps again.
    bool typeAndWaitTaken(std::string_view bytes, Millis limit = Millis(10000));
    // True while the process has not ended.
    bool running();
    // CPU time the process has used so far, user and system.
    double cpuSeconds() const;
    // The terminal's size in cells, rows then columns, and a new one (as a user's resize).
    std::pair<int, int> size() const;
    void resize(int rows, int columns);

  private:
    void start(const std::function<void()>& body, const PtyOptions& options);
    // Sends bytes to the process after a delay.
    void send(std::string_view bytes, Millis delay);
    // Writes the bytes whose delay is over.
    void deliver();
    // Reads what is waiting, for at most timeout; answers the device-attribute query and, when
    // asked to, takes size requests.
    void readFor(Millis timeout);
    void takeSizeRequests();
    char state() const;
    // The bytes the process has read so far, from any descriptor.
    long bytesRead() const;

    int master_ = -1;
    int slave_ = -1;  // kept open to stall the output and read the modes
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string output_;
    std::size_t answered_ = 0;  // queries answered, by position in the output
    std::string answers_;
    Millis delay_{0};
    Millis answerDelay_{0};
    // Bytes on their way to the process, each with when it arrives.
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> inFlight_;
    bool honourSizeRequests_ = false;
    std::chrono::milliseconds resizeTime_{0};
    bool controllingTerminal_ = true;
    std::size_t sizeRequestsTaken_ = 0;  // by position in the output
};

// The last setting of each DEC private mode (CSI ? n h / CSI ? n l) in a terminal's input.
std::map<int, bool> privateModes(std::string_view output);
// The shape parameter of the last cursor-shape request (CSI n SP q), or -1 when none.
int lastCursorShape(std::string_view output);

// A human-readable form of a wait status.
std::string describeStatus(std::optional<int> status);

}  // namespace vk::test
