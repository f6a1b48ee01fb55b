// voltkit-script: runs the program from a key script and prints the screens it asks for.
#include <unistd.h>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "app/command_line.hpp"
#include "console/text_screen.hpp"
#ifndef __EMSCRIPTEN__
#include "platform/raster/png_writer.hpp"
#include "platform/raster/screen_raster.hpp"
#endif
#include "platform/script/script_runner.hpp"
#include "platform/script/script_shot.hpp"

namespace {

constexpr int exitPlayed = 0;
constexpr int exitBadInput = 2;
constexpr int exitTimeout = 4;

constexpr std::string_view about =
    "Runs VOLT_KIT from start-up with its keyboard and pointer played from a key script, and\n"
    "prints the screens the script asks for with {Shot NAME}, and once more at its end: as\n"
    "text, as JSON, or as PNG pictures. A newline in the script is Enter; {Click R C} clicks\n"
    "on text row R, column C.\n"
    "Exit status: 0 when the script was played to its end, 2 for a bad option or script,\n"
    "4 when the program stopped taking input for longer than the time out.\n";

struct Arguments {
    std::string keysFile;
    bool json = false;
    std::string pngPrefix;
    vk::ScriptOptions options;
};

std::string takeSeconds(const std::string& text, double& seconds) {
    std::size_t end = 0;
    double value = 0;
    try {
        value = std::stod(text, &end);
    } catch (const std::exception&) {
        end = 0;
    }
    if (end != text.size() || !(value > 0) || value > 1e6) {
        return "--timeout needs a number of seconds above 0, not '" + text + "'";
    }
    seconds = value;
    return "";
}

// The options into arguments; a help, version or usage error ends the process here.
void parseArguments(int argc, char** argv, Arguments& arguments) {
    const vk::CommandLineProgram program{
        "voltkit-script",
        about,
        {{"keys", "FILE", "read the key script from FILE (default: standard input)",
          vk::storesValue(arguments.keysFile)},
         {"no-pointer", "", "run with no pointer driver; the script's pointer actions are ignored",
          vk::setsFlag(arguments.options.pointer, false)},
         {"json", "", "print each shot as one JSON object per line", vk::setsFlag(arguments.json)},
         {"png", "PREFIX", "also write each shot as the picture PREFIX-NAME.png",
          vk::storesValue(arguments.pngPrefix)},
         {"timeout", "SECONDS",
          "give up when the program stops taking input this long (default 10)",
          [&](const std::string& value) {
              return takeSeconds(value, arguments.options.timeoutSeconds);
          }}}};
    if (const auto status = vk::parseCommandLine(program, argc, argv)) std::exit(*status);
}

[[noreturn]] void refuse(const std::string& message) {
    std::cerr << "voltkit-script: " << message << "\n";
    std::exit(exitBadInput);
}

std::string readScript(const std::string& keysFile) {
    std::ostringstream text;
    if (keysFile.empty()) {
        if (isatty(STDIN_FILENO)) {
            std::cerr << "voltkit-script: reading a key script from standard input; end it with "
                         "Ctrl+D on a line of its own (voltkit-script --help for more)\n";
        }
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream file(keysFile, std::ios::binary);
    if (!file) refuse("cannot read " + keysFile);
    text << file.rdbuf();
    return text.str();
}

// Ends the process when the program runs on without calling the platform at all, which the
// driver's own time out cannot see.
class Watchdog {
  public:
    explicit Watchdog(double seconds)
        : thread_([this, seconds] {
              std::unique_lock lock(mutex_);
              const auto limit = std::chrono::duration<double>(2 * seconds + 5);
              if (!done_changed_.wait_for(lock, limit, [this] { return done_; })) {
                  static constexpr char message[] =
                      "voltkit-script: the program stopped responding\n";
                  [[maybe_unused]] const auto written = ::write(2, message, sizeof message - 1);
                  std::_Exit(exitTimeout);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_one();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    parseArguments(argc, argv, arguments);
#ifdef __EMSCRIPTEN__
    if (!arguments.pngPrefix.empty()) refuse("--png is not available in the WebAssembly build");
#endif
    const std::string script = readScript(arguments.keysFile);

    std::string pngFailure;
    bool timedOut = false;
    arguments.options.shotTaken = [&](const vk::Shot& shot, const vk::TextScreen& screen) {
        const std::string text =
            arguments.json ? vk::formatShotJson(shot) : vk::formatShotPlain(shot);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        timedOut = shot.state == "timeout";
#ifndef __EMSCRIPTEN__
        if (!arguments.pngPrefix.empty() && pngFailure.empty()) {
            const std::string path = arguments.pngPrefix + "-" + shot.name + ".png";
            try {
                vk::writePng(vk::rasterStill(screen), path);
            } catch (const std::exception& error) {
                pngFailure = error.what();
            }
        }
#else
        static_cast<void>(screen);
#endif
    };

    try {
#ifndef __EMSCRIPTEN__  // no threads there
        Watchdog watchdog(arguments.options.timeoutSeconds);
#endif
        vk::runScript(script, arguments.options);
    } catch (const vk::ScriptError& error) {
        std::cerr << "voltkit-script: " << error.what() << "\n";
        return exitBadInput;
    }
    if (!pngFailure.empty()) {
        std::cerr << "voltkit-script: " << pngFailure << "\n";
        return exitBadInput;
    }
    return timedOut ? exitTimeout : exitPlayed;
}
