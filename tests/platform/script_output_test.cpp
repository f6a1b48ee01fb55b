// The printed forms of a shot and the voltkit-script executable: options, output, exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/script/script_runner.hpp"
#include "platform/script/script_shot.hpp"
#include "support/scratch_folder.hpp"

namespace vk {
namespace {

// Checks the printed forms of a shot at two levels. The first tests call runScript inside the test
// process and compare what formatShotPlain and formatShotJson make of its shots. The later ones
// start the built voltkit-script, mostly through runDriver, which passes a shell command to
// std::system and brings back exit status, standard output and standard error. Where a test needs
// the child's resource usage or a pipe without a reader, it forks and executes the driver itself.
// Expected statuses are 0 for a finished play, 2 for a refused option or script, 3 for failed
// input or output and 4 for a time out.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(ShotOutput, PlainIsAHeaderAndTwentyFiveRows) {
    // The script asks for one shot, yet the result holds two: the runner adds one named "end"
    // after the last key. Here that shot shows the program already gone, because 9 leaves it from
    // the menu.
    const auto shots = runScript("{Shot menu}9");
    const auto menu = lines(formatShotPlain(shots.at(0)));
    // One header and 25 screen rows make 26 lines. ASSERT stops the test here on a wrong count,
    // since the subscripts below would otherwise read past the end of the vector.
    ASSERT_EQ(menu.size(), 26u);
    EXPECT_EQ(menu[0], "--- menu text 80x25 cursor 15,1 running");
    // substr counts bytes, and a box-drawing character takes three bytes in UTF-8, so 9 bytes are
    // the first three characters of the frame.
    EXPECT_EQ(menu[1].substr(0, 9), "╔══");
    EXPECT_EQ(menu[3],
              "║             VKIT 2.0 (Select option 1-9 with mouse or keyboard)              ║");
    EXPECT_EQ(lines(formatShotPlain(shots.at(1)))[0], "--- end text 80x25 cursor 1,1 exited 0");
}

TEST(ShotOutput, PlainGraphicsHeaderAndFortyColumnRows) {
    // Option 8 with a fault on the graphics screen leaves the fault text in its text cells.
    const auto shots = runScript("81\n1\n1e38\n{Shot g}");
    const auto g = lines(formatShotPlain(shots.at(0)));
    ASSERT_EQ(g.size(), 26u);
    EXPECT_EQ(g[0], "--- g graphics 320x200 cursor 2,40 running");
    EXPECT_EQ(g[1], "Data invalid or out of range,           ");
    // size() counts bytes, which equals columns here because these rows hold only ASCII. The fault
    // text above is 29 characters long and is padded with 11 blanks to reach 40.
    for (std::size_t i = 1; i < g.size(); ++i) EXPECT_EQ(g[i].size(), 40u) << i;
}

TEST(ShotOutput, JsonGivesTheDrawnCurveAsFreeFormatStrings) {
    const auto shots = runScript("{Shot menu}81\n1\n10\n{Shot plot}");
    const std::string plot = formatShotJson(shots.at(1));
    // The opening "[[" ties the match to the first point of the array. Coordinates are quoted
    // strings, so the exact digits are compared, with no rounding by a JSON number.
    const std::size_t at =
        plot.find(", \"curve\": [[\"2516.463\", \"-8.269997\"], [\"2540.054\", ");
    ASSERT_NE(at, std::string::npos);
    // The search starts at the curve's own position, so a match earlier in the text cannot satisfy
    // it.
    EXPECT_NE(plot.find("[\"5158.744\", \"10.50467\"]", at), std::string::npos);
    // The closing "]]}" and newline also pin the curve as the last field of the object.
    EXPECT_TRUE(plot.ends_with("[\"10042.25\", \"2.429842\"], [\"10065.84\", \"2.417166\"]]}\n"));
    // The curve follows the pixels; shots without a curve have no such field.
    EXPECT_GT(at, plot.find("\"pixels\""));
    EXPECT_EQ(formatShotJson(shots.at(0)).find("curve"), std::string::npos);
    // This shot is in graphics mode and still has no curve, so the field does not follow from the
    // mode alone.
    EXPECT_EQ(formatShotJson(runScript("81\n1\n1e38\n{Shot g}").at(0)).find("curve"),
              std::string::npos);
}

TEST(ShotOutput, JsonCarriesEveryField) {
    // Three shots come back: the two named in the script and the runner's "end", which finds the
    // program exited after x and 9.
    const auto shots = runScript("{Shot menu}81\n1\n1e38\n{Shot g}x9");
    const std::string text = formatShotJson(shots.at(0));
    EXPECT_EQ(text.back(), '\n');
    // The first newline is also the last character, so a shot is exactly one line and a reader can
    // split the output of several shots by lines.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_TRUE(text.starts_with(
        "{\"shot\": \"menu\", \"mode\": \"text\", \"width\": 80, \"cursor\": [15, 1], "
        "\"state\": \"running\", \"exit\": null, \"beeps\": 0, \"rows\": [\"╔══"));
    // Builds one full row of attributes: the 31 written here and 79 more from the loop make 80.
    // The search then adds "], [31, 31" to show that the row ends there and the next one begins.
    std::string attrs = "\"attrs\": [[31";
    for (int i = 1; i < 80; ++i) attrs += ", 31";
    EXPECT_NE(text.find(attrs + "], [31, 31"), std::string::npos);
    EXPECT_EQ(text.find("\"pixels\""), std::string::npos);

    const std::string graphics = formatShotJson(shots.at(1));
    // The width is given in text columns in both modes, so a graphics shot says 40 although its
    // rows are 320 pixels wide.
    EXPECT_TRUE(graphics.starts_with("{\"shot\": \"g\", \"mode\": \"graphics\", \"width\": 40"));
    const std::size_t pixels = graphics.find("\"pixels\": [\"");
    ASSERT_NE(pixels, std::string::npos);
    // The searched text, from the quote before pixels to the quote that opens the first row, is 12
    // characters long. From there one digit stands for each pixel, so 320 characters are the top
    // row.
    const std::string firstRow = graphics.substr(pixels + 12, 320);
    EXPECT_EQ(firstRow.find_first_not_of("0123"), std::string::npos);
    EXPECT_NE(firstRow.find('3'), std::string::npos);  // the "D" of the fault text

    const std::string exited = formatShotJson(shots.at(2));
    EXPECT_NE(exited.find("\"state\": \"exited\", \"exit\": 0,"), std::string::npos);
}

TEST(ShotOutput, JsonEscapesQuotesBackslashesAndControls) {
    Shot shot;
    shot.name = "n";
    shot.state = "running";
    shot.rows = {"a\"b\\c\x01"};
    EXPECT_NE(formatShotJson(shot).find("\"rows\": [\"a\\\"b\\\\c\\u0001\"]"), std::string::npos);
}

struct DriverRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built executable with a script on standard input; `redirections` come after those
// of the standard streams and so replace them.
DriverRun runDriver(const std::string& arguments, const std::string& script,
                    const std::string& redirections = "") {
    const test::ScratchFolder folder;
    const std::string base = folder.file("run");
    { std::ofstream(base + ".keys", std::ios::binary) << script; }
    // The stream above was closed at the end of its block, so the script is complete on disk
    // before the shell opens it. The arguments are not quoted here: the shell splits them into
    // words, and a caller must add its own quotes around special characters. The shell handles
    // redirections from left to right, so the .out file is created, and stays empty, even when a
    // later one sends the output elsewhere.
    const std::string command = std::string(VOLTKIT_TEST_EMULATOR) + " " + VOLTKIT_BINARY_DIR +
                                "/voltkit-script " + arguments + " <" + base + ".keys >" + base +
                                ".out 2>" + base + ".err " + redirections;
    DriverRun run;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit status, and WEXITSTATUS has a meaning only
    // after a normal exit. Anything else becomes -1, which matches no status the tests expect.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Inserting an empty file's buffer adds no characters and only sets the fail bit of text, so
    // str() still gives an empty string.
    auto slurp = [](const std::string& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    };
    run.out = slurp(base + ".out");
    run.err = slurp(base + ".err");
    return run;
}

TEST(VoltkitScript, PlaysAScriptToItsEndWithStatusZero) {
    const DriverRun run = runDriver("", "{Shot menu}2{Shot two}");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 3u * 26u);
    EXPECT_EQ(out[0], "--- menu text 80x25 cursor 15,1 running");
    EXPECT_TRUE(out[26].starts_with("--- two text 80x25 cursor 17,"));
    EXPECT_TRUE(out[52].starts_with("--- end text 80x25 cursor 17,"));
}

TEST(VoltkitScript, ReportsTheProgramsOwnStatusInTheOutput) {
    const DriverRun run = runDriver("--json", "9");
    // The driver's own status tells how the play went; what the program returned is found only in
    // the "exit" field of the output.
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("{\"shot\": \"end\", \"mode\": \"text\""));
    EXPECT_NE(run.out.find("\"state\": \"exited\", \"exit\": 0"), std::string::npos);
}

TEST(VoltkitScript, KeysFromAFileAndWithoutAPointer) {
    const test::ScratchFolder folder;
    const std::string keys = folder.file("keys.txt");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the driver reads it.
    std::ofstream(keys) << "{Click 13 1}{Shot a}9";
    // The text on standard input asks for no shot, so an output that begins with shot "a" shows
    // that the keys came from the file. Its header matches that of an untouched menu, cursor 15,1
    // and running, so the click had no effect there.
    const DriverRun run = runDriver("--no-pointer --keys " + keys, "ignored");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("--- a text 80x25 cursor 15,1 running\n"));
    EXPECT_NE(run.out.find("--- end text 80x25 cursor 1,1 exited 0"), std::string::npos);
}

TEST(VoltkitScript, RefusesBadOptionsAndScriptsWithStatusTwo) {
    struct Case {
        const char* name;
        const char* arguments;
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"unknown option", "--colour", "", "voltkit-script: unknown option '--colour'"},
        {"missing value", "--timeout", "", "voltkit-script: --timeout needs a value"},
        {"bad time out", "--timeout soon", "",
         "voltkit-script: --timeout needs a number of seconds above 0, not 'soon'"},
        {"bad script", "", "1\n{Click 0 1}",
         "voltkit-script: line 2, column 1: row must be 1 to 25, not 0"},
    };
    for (const Case& c : cases) {
        const DriverRun run = runDriver(c.arguments, c.script);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        // Only the beginning is compared, which leaves room for further text after the message;
        // the whole of it is printed when the check fails.
        EXPECT_TRUE(run.err.starts_with(c.message)) << c.name << ": " << run.err;
    }
}

TEST(VoltkitScript, WritesAPngForEveryShot) {
    if (!VOLTKIT_HAS_PNG) GTEST_SKIP() << "built without the PNG writer";
    const test::ScratchFolder folder;
    // The driver adds a hyphen, the shot's name and ".png" to this prefix, so shot "menu" becomes
    // "shot-menu.png".
    const std::string prefix = folder.file("shot");
    const DriverRun run = runDriver("--png " + prefix, "{Shot menu}81\n1\n1e38\n{Shot g}");
    EXPECT_EQ(run.status, 0) << run.err;
    // The PNG signature, then the IHDR chunk's width and height.
    struct Size {
        const char* name;
        int width, height;
    };
    // A text screen is drawn with 8 by 16 pixels a cell: 80 columns give 640 and 25 rows give 400.
    // A graphics screen keeps its own 320 by 200.
    for (const Size& size : {Size{"-menu.png", 640, 400}, Size{"-g.png", 320, 200}}) {
        std::ifstream png(prefix + size.name, std::ios::binary);
        ASSERT_TRUE(png.good()) << size.name;
        // A PNG starts with 8 signature bytes, then the IHDR chunk's 4 length bytes and 4 type
        // bytes. The width is thus at byte 16 and the height at byte 20, and 24 bytes cover both.
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), sizeof header);
        // The first signature byte is not a letter, so the comparison starts at the second.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG") << size.name;
        // PNG numbers are stored with the high byte first. A width of 640 is the bytes 0, 0, 2,
        // 128, and 2 * 256 + 128 gives it back.
        auto word = [&](int at) {
            return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
        };
        EXPECT_EQ(word(16), size.width) << size.name;
        EXPECT_EQ(word(20), size.height) << size.name;
    }
}

TEST(VoltkitScript, RefusesPngWhenBuiltWithoutThePngWriter) {
    if (VOLTKIT_HAS_PNG) GTEST_SKIP() << "built with the PNG writer";
    const test::ScratchFolder folder;
    const DriverRun run = runDriver("--png " + folder.file("shot"), "{Shot menu}");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "voltkit-script: --png is not available in this build, which was made without "
              "libpng (VOLTKIT_SCRIPT_ONLY)\n");
}

TEST(VoltkitScript, ATimedOutProgramGivesStateTimeoutAndStatusFour) {
    // No program gets from start to its first wait within a nanosecond.
    const DriverRun run = runDriver("--timeout 1e-9", "{Shot menu}");
    EXPECT_EQ(run.status, 4);
    const auto out = lines(run.out);
    // The shot that was being waited for is still printed, and no "end" shot follows it.
    ASSERT_EQ(out.size(), 26u);
    // The cursor's place is left open, because it depends on how far the program had got when it
    // was stopped.
    EXPECT_TRUE(out[0].starts_with("--- menu text 80x25 cursor ")) << out[0];
    EXPECT_TRUE(out[0].ends_with(" timeout")) << out[0];
    EXPECT_EQ(run.err,
              "voltkit-script: the program took no input for more than 1e-09 seconds "
              "(--timeout)\n");
}

TEST(VoltkitScript, ABadPlaceInTheScriptEndsThePlayThereWithStatusTwo) {
    // The executable takes its script while it plays, so shot "a" is printed before {Nope} is met.
    // {Shot a} fills columns 1 to 8, which puts the bad name at column 9, and the 9 behind it is
    // never typed.
    const DriverRun run = runDriver("", "{Shot a}{Nope}9");
    EXPECT_EQ(run.status, 2);
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 26u);
    EXPECT_EQ(out[0], "--- a text 80x25 cursor 15,1 running");
    EXPECT_EQ(run.err, "voltkit-script: line 1, column 9: unknown key name {Nope}\n");
}

// The peak resident size in KiB of voltkit-script playing `script`, its output thrown away.
long peakKib(const std::string& script) {
    const test::ScratchFolder folder;
    const std::string keys = folder.file("peak.keys");
    { std::ofstream(keys, std::ios::binary) << script; }
    // std::system gives back no resource usage, so the driver is started directly and collected
    // with wait4.
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(keys.c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        // Only input and output are replaced. Standard error stays that of the test, so a message
        // from the driver appears in the test log.
        dup2(in, 0);
        dup2(out, 1);
        const std::string driver = std::string(VOLTKIT_BINARY_DIR) + "/voltkit-script";
        execl(driver.c_str(), driver.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the parent's exit handlers or
        // flushing its copied buffers, and 127 makes the status check in the parent fail.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns long.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Linux gives ru_maxrss in KiB, the unit the caller compares in.
    return usage.ru_maxrss;
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. That call sits in
// its own branch because a compiler without it could not parse it.
constexpr bool sanitized = true;
#elif defined(__has_feature)
constexpr bool sanitized = __has_feature(address_sanitizer);
#else
constexpr bool sanitized = false;
#endif

TEST(VoltkitScript, MemoryDoesNotGrowWithTheScriptOrTheShots) {
    if (sanitized) GTEST_SKIP() << "the sanitizer's own bookkeeping grows with every allocation";
    if (*VOLTKIT_TEST_EMULATOR != '\0')
        GTEST_SKIP() << "the emulator's memory is measured, not ours";
    const long small = peakKib("{Shot a}");
    std::string large(200000, 'x');
    for (int i = 0; i < 3000; ++i) large += "{Shot s}";
    // The allowance is 4096 KiB, or 4,194,304 bytes. Keeping 3000 screens of 80 by 25 characters
    // would take at least 6,000,000 bytes, so a driver that stored its shots would exceed it.
    EXPECT_LT(peakKib(large), small + 4096) << "small script: " << small << " KiB";
}

TEST(VoltkitScript, FailedReadsAndWritesGiveStatusThreeAndOneLine) {
    struct Case {
        const char* name;
        std::string arguments;
        std::string redirections;
        std::string message;
    };
    const std::string graphics = "81\n1\n1e38\n{Shot g}";
    // The redirection ">&-" closes descriptor 1, and the next file opened would normally get that
    // free number. The case with PNG files to write checks that the failure is still reported for
    // standard output. Names with controls are in single quotes so that the shell does not end the
    // command at their semicolon; the message must show the controls as visible escapes.
    const Case cases[] = {
        {"full disk", "", ">/dev/full", "cannot write to standard output: No space left on device"},
        {"closed output", "", ">&-", "cannot write to standard output: Bad file descriptor"},
        {"help to a full disk", "--help", ">/dev/full",
         "cannot write to standard output: No space left on device"},
        {"closed output, PNG files to write", "--png " + ::testing::TempDir() + "closed", ">&-",
         "cannot write to standard output: Bad file descriptor"},
        {"keys naming a folder", "--keys /", "", "cannot read /: Is a directory"},
        {"keys that cannot be read", "--keys /proc/self/mem", "",
         "cannot read /proc/self/mem: Input/output error"},
        {"missing keys file", "--keys /nonexistent/keys", "",
         "cannot read /nonexistent/keys: No such file or directory"},
        {"closed input", "", "<&-", "cannot read standard input: Bad file descriptor"},
        {"PNG in a missing folder", "--png /nonexistent/dir/p", "",
         "cannot write /nonexistent/dir/p-g.png: "},
        {"names with controls", "--keys '/nonexistent/\x1b]0;PWNED\x07'", "",
         "cannot read /nonexistent/\\x1b]0;PWNED\\x07: No such file or directory"},
        {"PNG names with controls", "--png '/nonexistent/\x1b[2J'", "",
         "cannot write /nonexistent/\\x1b[2J-g.png: No such file or directory"},
    };
    for (const Case& c : cases) {
        // Without the PNG writer the option itself is refused with status 2, so these cases cannot
        // reach a failed write.
        if (!VOLTKIT_HAS_PNG && c.arguments.starts_with("--png")) continue;
        const DriverRun run = runDriver(c.arguments, graphics, c.redirections);
        EXPECT_EQ(run.status, 3) << c.name;
        EXPECT_TRUE(run.err.starts_with("voltkit-script: " + c.message))
            << c.name << ": " << run.err;
        // A single newline means that the failure is reported once, without a second message from
        // a later step.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
    }
}

// A reader that has gone away before the first shot: the write fails, and the run ends with the
// status and message of a failed write, not by SIGPIPE.
TEST(VoltkitScript, AReaderThatClosesThePipeGivesStatusThree) {
    const test::ScratchFolder folder;
    const std::string errors = folder.file("closed_reader.err");
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The reading end is closed before the driver starts, so that no copy of it can take the
    // driver's first write.
    close(pipeEnds[0]);
    const pid_t child = fork();
    if (child == 0) {
        // The script is empty, but the driver still has its "end" shot to print, and that write
        // meets the closed pipe.
        const int in = open("/dev/null", O_RDONLY);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(pipeEnds[1], 1);
        dup2(err, 2);
        // An ignored signal stays ignored across exec. Restoring the default here means that the
        // result cannot come from a test runner that already ignored SIGPIPE.
        signal(SIGPIPE, SIG_DFL);
        const std::string driver = std::string(VOLTKIT_BINARY_DIR) + "/voltkit-script";
        execl(driver.c_str(), driver.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    int status = 0;
    waitpid(child, &status, 0);
    std::ostringstream message;
    message << std::ifstream(errors).rdbuf();
    // Checked before the exit status is read, since that value has no meaning for a process ended
    // by a signal; the message then names the signal.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(message.str(), "voltkit-script: cannot write to standard output: Broken pipe\n");
}

// --png in a shared folder: a symbolic link at a picture's name is refused, never followed; a
// regular file there is written over.
TEST(VoltkitScript, PngFilesNeverFollowASymbolicLink) {
    const test::ScratchFolder scratch;
    const std::string folder = scratch.path().string();
    const std::string target = folder + "/target";
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, folder + "/p-menu.png");
    // This link points to a file that does not exist. Opening it for creation in the usual way
    // would make that file, which the exists check below would notice.
    std::filesystem::create_symlink(folder + "/missing", folder + "/q-menu.png");
    std::ofstream(folder + "/r-menu.png") << "an older file, longer than the PNG signature";

    const DriverRun linked = runDriver("--png " + folder + "/p", "{Shot menu}");
    EXPECT_EQ(linked.status, 3);
    EXPECT_EQ(linked.err,
              "voltkit-script: cannot write " + folder + "/p-menu.png: it is a symbolic link\n");
    const DriverRun dangling = runDriver("--png " + folder + "/q", "{Shot menu}");
    EXPECT_EQ(dangling.status, 3);
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
    const DriverRun regular = runDriver("--png " + folder + "/r", "{Shot menu}");
    EXPECT_EQ(regular.status, 0) << regular.err;

    std::ostringstream kept;
    kept << std::ifstream(target).rdbuf();
    EXPECT_EQ(kept.str(), "keep");
    std::ifstream png(folder + "/r-menu.png", std::ios::binary);
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    // The older content was under 50 bytes, so a size above 1000 can only come from the new
    // picture.
    EXPECT_GT(std::filesystem::file_size(folder + "/r-menu.png"), 1000u);
}

}  // namespace
}  // namespace vk
