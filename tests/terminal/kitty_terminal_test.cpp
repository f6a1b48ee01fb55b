// A fake terminal on a pty that takes kitty images: voltkit draws option 8's plot as a kitty
// image, and the image decodes to the pixels voltkit-script shows for the same keys, in the
// colours the text cells show; the pointer's cell follows a resize.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct FakeOptions {
    std::string term = "xterm-256color";
    std::string colorTerm;  // COLORTERM, unset when empty
    // The terminal's blue (palette entry 4), answered to the palette query; none when empty.
    std::string blueAnswer;
};

// The terminal's side: answers the queries as kitty with 8 x 16 pixel cells does.
class FakeKitty {
  public:
    explicit FakeKitty(const std::string& program, const FakeOptions& options = {}) {
        answers_ = {
            {"\033_Gi=31,", "\033_Gi=31;OK\033\\"},
            {"\033[16t", "\033[6;16;8t"},
            {"\033[c", "\033[?62;22c"},
        };
        if (!options.blueAnswer.empty()) {
            answers_.insert(answers_.begin(),
                            {"\033]4;4;?", "\033]4;4;" + options.blueAnswer + "\033\\"});
        }
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&fd_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            setenv("TERM", options.term.c_str(), 1);
            setenv("LANG", "C.UTF-8", 1);
            if (options.colorTerm.empty()) {
                unsetenv("COLORTERM");
            } else {
                setenv("COLORTERM", options.colorTerm.c_str(), 1);
            }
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
    // The window takes a new size: the program gets SIGWINCH.
    void resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ASSERT_EQ(ioctl(fd_, TIOCSWINSZ, &size), 0);
    }
    // Reads until nothing more comes for a moment.
    void settle() {
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 300) <= 0) return;
            char buffer[65536];
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) return;
            output_.append(buffer, static_cast<std::size_t>(n));
            answer();
        }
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
        for (const auto& [query, reply] : answers_) {
            std::size_t& seen = answered_[query];
            const std::size_t at = output_.find(query, seen);
            if (at == std::string::npos) continue;
            seen = at + query.size();
            ASSERT_EQ(write(fd_, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::vector<std::pair<std::string, std::string>> answers_;
    std::string output_;
    std::map<std::string, std::size_t> answered_;
};

struct KittyImage {
    std::map<std::string, std::string> keys;
    std::vector<unsigned char> data;  // the payload's PNG decoded: 320 x 200 RGB pixels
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

std::uint32_t bigEndian(const unsigned char* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | at[3];
}

// The RGB pixels of a 320 x 200 PNG of two-bit palette colours, unfiltered rows, as the
// program sends; empty for any other PNG.
std::vector<unsigned char> rgbOfPng(const std::vector<unsigned char>& png) {
    const std::vector<unsigned char> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin())) return {};
    std::vector<unsigned char> header, palette, packed;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = bigEndian(&png[at]);
        if (at + 12 + length > png.size()) return {};
        const std::string type(png.begin() + static_cast<long>(at) + 4,
                               png.begin() + static_cast<long>(at) + 8);
        const auto data = png.begin() + static_cast<long>(at) + 8;
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), &png[at + 4], length + 4);
        if (crc != bigEndian(&png[at + 8 + length])) return {};
        std::vector<unsigned char>& into = type == "IHDR"   ? header
                                           : type == "PLTE" ? palette
                                                            : packed;
        if (type == "IHDR" || type == "PLTE" || type == "IDAT") {
            into.insert(into.end(), data, data + length);
        }
        at += 12 + length;
    }
    const std::vector<unsigned char> expectedHeader = {0, 0, 1, 64, 0, 0, 0, 200, 2, 3, 0, 0, 0};
    if (header != expectedHeader || palette.size() != 12) return {};
    std::vector<unsigned char> raw(200 * 81);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, packed.data(), packed.size()) != Z_OK || size != raw.size()) {
        return {};
    }
    std::vector<unsigned char> rgb;
    for (int y = 0; y < 200; ++y) {
        if (raw[static_cast<std::size_t>(y * 81)] != 0) return {};  // filter type none
        for (int x = 0; x < 320; ++x) {
            const int index =
                (raw[static_cast<std::size_t>(y * 81 + 1 + x / 4)] >> (6 - 2 * (x % 4))) & 3;
            rgb.insert(rgb.end(), palette.begin() + index * 3, palette.begin() + index * 3 + 3);
        }
    }
    return rgb;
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
    image.data = rgbOfPng(fromBase64(payload));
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
    // The screen's own 320 x 200 pixels as a PNG, which the terminal scales to 80 x 25 cells.
    EXPECT_EQ(image.keys.at("f"), "100");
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

// The background colour of every cell, as a terminal shows what was written: cursor moves, the
// SGR background (48;5;n, 48;2;r;g;b as 0xRRGGBB, -1 the default), clears and printed
// characters; other sequences and strings are passed over.
class Backgrounds {
  public:
    Backgrounds(int rows, int columns)
        : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns), -1) {}

    int at(int row, int column) const {
        return cells_[static_cast<std::size_t>(row * columns_ + column)];
    }
    int count(int background) const {
        return static_cast<int>(std::count(cells_.begin(), cells_.end(), background));
    }

    void play(std::string_view bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c != 0x1B) {
                // One character per UTF-8 lead byte; controls move nothing here.
                if (c >= 0x20 && (c & 0xC0) != 0x80) {
                    if (row_ < rows_ && column_ < columns_) {
                        cells_[static_cast<std::size_t>(row_ * columns_ + column_)] = pen_;
                    }
                    column_ = std::min(column_ + 1, columns_ - 1);
                }
                ++i;
                continue;
            }
            const char kind = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
            if (kind == '[') {
                std::size_t end = i + 2;
                while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
                if (end >= bytes.size()) return;
                control(bytes.substr(i + 2, end - i - 2), bytes[end]);
                i = end + 1;
            } else if (kind == '_' || kind == 'P' || kind == ']') {
                // A string: up to ST, or BEL for OSC.
                const std::size_t st = bytes.find("\033\\", i + 2);
                const std::size_t bel =
                    kind == ']' ? bytes.find('\a', i + 2) : std::string_view::npos;
                const std::size_t end = std::min(st == std::string_view::npos ? st : st + 1, bel);
                if (end == std::string_view::npos) return;
                i = end + 1;
            } else {
                i += kind == '(' || kind == ')' ? 3 : 2;
            }
        }
    }

  private:
    void control(std::string_view parameters, char final) {
        std::vector<int> p;
        if (!parameters.empty() && parameters[0] != '?' && parameters[0] != '>') {
            std::size_t from = 0;
            for (;;) {
                const std::size_t semicolon = parameters.find(';', from);
                p.push_back(
                    std::atoi(std::string(parameters.substr(from, semicolon - from)).c_str()));
                if (semicolon == std::string_view::npos) break;
                from = semicolon + 1;
            }
        }
        if (final == 'H') {
            row_ = (p.size() > 0 && p[0] > 0 ? p[0] : 1) - 1;
            column_ = (p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1;
        } else if (final == 'J' && !p.empty() && p[0] == 2) {
            std::fill(cells_.begin(), cells_.end(), pen_);
        } else if (final == 'm') {
            if (p.empty()) pen_ = -1;
            for (std::size_t n = 0; n < p.size(); ++n) {
                if (p[n] == 0 || p[n] == 49) pen_ = -1;
                if (p[n] >= 40 && p[n] <= 47) pen_ = p[n] - 40;
                if ((p[n] == 38 || p[n] == 48) && n + 1 < p.size()) {
                    const bool indexed = p[n + 1] == 5;
                    if (p[n] == 48 && indexed && n + 2 < p.size()) pen_ = p[n + 2];
                    if (p[n] == 48 && !indexed && n + 4 < p.size()) {
                        pen_ = (p[n + 2] << 16) | (p[n + 3] << 8) | p[n + 4];
                    }
                    n += indexed ? 2 : 4;
                }
            }
        }
    }

    int rows_, columns_;
    std::vector<int> cells_;
    int row_ = 0, column_ = 0;
    int pen_ = -1;
};

TEST(KittyTerminal, ThePointersCellFollowsTheScreenWhenTheTerminalResizes) {
    FakeKitty terminal(std::string(VOLTKIT_BINARY_DIR) + "/voltkit");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.waitFor("9. Quit."));
    terminal.settle();
    // The mouse moves to terminal row 5, column 10 (from 0): that cell of the menu inverted,
    // its blue background (19 of the 256 colours) brown (130).
    const std::size_t moved = terminal.output().size();
    terminal.type("\033[<35;11;6M");
    ASSERT_TRUE(terminal.waitFor("\033[48;5;130m", moved));
    terminal.settle();
    Backgrounds before(25, 80);
    before.play(terminal.output());
    EXPECT_EQ(before.at(5, 10), 130);
    EXPECT_EQ(before.count(130), 1);

    // The terminal grows: the screen is centred two columns and a row further on, and the
    // mouse, which did not move, now points at the screen's row 4, column 8.
    const std::size_t resized = terminal.output().size();
    terminal.resize(27, 84);
    ASSERT_TRUE(terminal.waitFor("9. Quit.", resized));
    terminal.settle();
    Backgrounds after(27, 84);
    after.play(terminal.output());
    EXPECT_EQ(after.at(5, 10), 130);
    EXPECT_EQ(after.count(130), 1);
    EXPECT_EQ(after.at(0, 0), 16);  // the black border
    EXPECT_EQ(after.at(1, 2), 19);  // the screen's first cell

    terminal.type("9");
    const int status = terminal.exitStatus();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The menu's blue background and the plot's in one colour, whatever the terminal takes.
TEST(KittyTerminal, TextAndPicturesShowTheSameBlue) {
    struct BlueCase {
        const char* name;
        FakeOptions options;
        int cellBlue;                      // the menu's background as sent
        std::vector<unsigned char> pixel;  // the plot's background
    };
    const BlueCase cases[] = {
        {"COLORTERM=truecolor: CGA blue, exactly, in both",
         {"xterm-256color", "truecolor", ""},
         0x0000AA,
         {0x00, 0x00, 0xAA}},
        {"8 colours: the terminal's own blue, as it answered the palette query",
         {"xterm", "", "rgb:0000/0000/eeee"},
         4,
         {0x00, 0x00, 0xEE}},
    };
    for (const BlueCase& c : cases) {
        FakeKitty terminal(std::string(VOLTKIT_BINARY_DIR) + "/voltkit", c.options);
        ASSERT_TRUE(terminal.started());
        ASSERT_TRUE(terminal.waitFor("9. Quit.")) << c.name;
        terminal.settle();
        Backgrounds menu(25, 80);
        menu.play(terminal.output());
        EXPECT_EQ(menu.at(12, 40), c.cellBlue) << c.name;

        const std::size_t menuEnd = terminal.output().size();
        terminal.type("81\r1\r10\r");
        ASSERT_TRUE(terminal.waitFor("\033_Ga=T,", menuEnd)) << c.name;
        terminal.settle();
        const KittyImage image = lastImage(terminal.output());
        ASSERT_GE(image.data.size(), 3u) << c.name;
        // The top left pixel is the background.
        EXPECT_EQ(std::vector<unsigned char>(image.data.begin(), image.data.begin() + 3), c.pixel)
            << c.name;
        terminal.type("x");
        ASSERT_TRUE(terminal.waitFor("9. Quit.", menuEnd + 1));
        terminal.type("9");
        const int status = terminal.exitStatus();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << " " << status;
    }
}

}  // namespace
