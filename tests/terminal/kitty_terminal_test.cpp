// A fake terminal on a pty that takes kitty images: voltkit draws option 8's plot as a kitty
// image, and the image decodes to the pixels voltkit-script shows for the same keys.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The terminal's side: answers the queries as kitty with 8 x 16 pixel cells does.
class FakeKitty {
  public:
    explicit FakeKitty(const std::string& program) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&fd_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("COLORTERM");  // the colours as the terminfo entry gives them
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~FakeKitty() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    FakeKitty(const FakeKitty&) = delete;
    FakeKitty& operator=(const FakeKitty&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& output() const { return output_; }
    void type(std::string_view keys) {
        ASSERT_EQ(write(fd_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads until text is in the output after `from`; false after ten seconds.
    bool waitFor(std::string_view text, std::size_t from = 0) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (output_.find(text, from) == std::string::npos) {
            if (Clock::now() > deadline) return false;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[65536];
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) return false;
            output_.append(buffer, static_cast<std::size_t>(n));
            answer();
        }
        return true;
    }

    int exitStatus() {
        int status = 0;
        waitFor("never", output_.size());  // reads until the program is gone
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

  private:
    void answer() {
        static const std::vector<std::pair<std::string_view, std::string_view>> answers = {
            {"\033_Gi=31,", "\033_Gi=31;OK\033\\"},
            {"\033[16t", "\033[6;16;8t"},
            {"\033[c", "\033[?62;22c"},
        };
        for (const auto& [query, reply] : answers) {
            std::size_t& seen = answered_[query];
            const std::size_t at = output_.find(query, seen);
            if (at == std::string::npos) continue;
            seen = at + query.size();
            ASSERT_EQ(write(fd_, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::string output_;
    std::map<std::string_view, std::size_t> answered_;
};

struct KittyImage {
    std::map<std::string, std::string> keys;
    std::vector<unsigned char> data;  // the payload, base64 decoded and inflated
};

std::vector<unsigned char> fromBase64(std::string_view text) {
    std::vector<unsigned char> out;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= 'A' && c <= 'Z') digit = c - 'A';
        if (c >= 'a' && c <= 'z') digit = c - 'a' + 26;
        if (c >= '0' && c <= '9') digit = c - '0' + 52;
        if (c == '+') digit = 62;
        if (c == '/') digit = 63;
        if (digit < 0) continue;
        value = (value << 6) | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((value >> bits) & 0xFF));
        }
    }
    return out;
}

// The last image transmitted (a=T), its chunks joined.
KittyImage lastImage(const std::string& output) {
    KittyImage image;
    std::size_t at = output.rfind("\033_Ga=T,");
    if (at == std::string::npos) return image;
    std::string payload;
    bool first = true;
    for (;;) {
        const std::size_t semicolon = output.find(';', at);
        const std::size_t end = output.find("\033\\", at);
        if (semicolon == std::string::npos || end == std::string::npos || semicolon > end) break;
        const std::string control = output.substr(at + 3, semicolon - at - 3);
        bool more = false;
        std::size_t from = 0;
        while (from < control.size()) {
            std::size_t comma = control.find(',', from);
            if (comma == std::string::npos) comma = control.size();
            const std::string pair = control.substr(from, comma - from);
            const std::size_t equals = pair.find('=');
            if (equals != std::string::npos) {
                if (first) image.keys[pair.substr(0, equals)] = pair.substr(equals + 1);
                if (pair == "m=1") more = true;
            }
            from = comma + 1;
        }
        first = false;
        payload += output.substr(semicolon + 1, end - semicolon - 1);
        if (!more) break;
        at = output.find("\033_G", end);
        if (at == std::string::npos) return {};
    }
    const std::vector<unsigned char> packed = fromBase64(payload);
    image.data.resize(4 * 1024 * 1024);
    uLongf size = image.data.size();
    if (uncompress(image.data.data(), &size, packed.data(), packed.size()) != Z_OK) return {};
    image.data.resize(size);
    return image;
}

// The graphics screen's colour numbers after the keys, from voltkit-script's JSON shot.
std::vector<std::string> scriptPixels(const std::string& keys) {
    const std::string command =
        std::string(VOLTKIT_BINARY_DIR) + "/voltkit-script --json <<'EOF'\n" + keys + "\nEOF\n";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string json;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) json.append(buffer, n);
    pclose(pipe);
    std::vector<std::string> rows;
    std::size_t at = json.find("\"pixels\": [");
    while (at != std::string::npos && rows.size() < 200) {
        const std::size_t open = json.find('"', json.find_first_of("[,", at) + 1);
        const std::size_t close = json.find('"', open + 1);
        if (open == std::string::npos || close == std::string::npos) break;
        rows.push_back(json.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return rows;
}

TEST(KittyTerminal, OptionEightsPlotArrivesAsAnImageOfTheScreensPixels) {
    FakeKitty terminal(std::string(VOLTKIT_BINARY_DIR) + "/voltkit");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.waitFor("9. Quit."));
    const std::size_t menuEnd = terminal.output().size();
    terminal.type("81\r1\r10\r");
    ASSERT_TRUE(terminal.waitFor("\033_Ga=T,", menuEnd));
    const std::size_t imageStart = terminal.output().rfind("\033_Ga=T,");
    ASSERT_TRUE(terminal.waitFor("m=0;", imageStart));
    ASSERT_TRUE(terminal.waitFor("\033\\", terminal.output().find("m=0;", imageStart)));

    const KittyImage image = lastImage(terminal.output());
    // The screen's own 320 x 200 pixels, which the terminal scales to 80 x 25 cells.
    EXPECT_EQ(image.keys.at("f"), "24");
    EXPECT_EQ(image.keys.at("s"), "320");
    EXPECT_EQ(image.keys.at("v"), "200");
    EXPECT_EQ(image.keys.at("c"), "80");
    EXPECT_EQ(image.keys.at("r"), "25");
    ASSERT_EQ(image.data.size(), 320u * 200u * 3u);

    const std::vector<std::string> pixels = scriptPixels("81\n1\n10\n{Shot plot}");
    ASSERT_EQ(pixels.size(), 200u);
    // Each pixel in the colour of its colour number, the same for each; colour 0 is the blue
    // background.
    std::map<char, std::vector<unsigned char>> colors;
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const char number = pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const auto* rgb = &image.data[static_cast<std::size_t>((y * 320 + x) * 3)];
            const std::vector<unsigned char> color(rgb, rgb + 3);
            auto [known, added] = colors.emplace(number, color);
            if (known->second != color) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(colors.size(), 2u);  // the background and the plot's colour 3
    // The terminal takes 256 colours: the table's blue, as the menu's cells show it.
    EXPECT_EQ(colors.at('0'), (std::vector<unsigned char>{0x00, 0x00, 0xAF}));
    EXPECT_EQ(colors.at('3'), (std::vector<unsigned char>{0xFF, 0xFF, 0xFF}));

    terminal.type("x");
    ASSERT_TRUE(terminal.waitFor("9. Quit.", imageStart));
    terminal.type("9");
    const int status = terminal.exitStatus();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
