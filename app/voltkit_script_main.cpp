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

#include "console/text_screen.hpp"
#ifndef __EMSCRIPTEN__
#include "platform/raster/png_writer.hpp"
#endif
#include "platform/script/script_runner.hpp"
#include "platform/script/script_shot.hpp"

namespace {

constexpr int exitPlayed = 0;
constexpr int exitBadInput = 2;
constexpr int exitTimeout = 4;

constexpr const char* usage =
    "usage: voltkit-script [--keys FILE] [--no-pointer] [--json] [--png PREFIX] "
    "[--timeout SECONDS]\n";

struct Arguments {
    std::string keysFile;
    bool json = false;
    std::string pngPrefix;
    vk::ScriptOptions options;
};

[[noreturn]] void refuse(const std::string& message) {
    std::cerr << "voltkit-script: " << message << "\n" << usage;
    std::exit(exitBadInput);
}

double parseSeconds(const std::string& text) {
    std::size_t end = 0;
    double seconds = 0;
    try {
        seconds = std::stod(text, &end);
    } catch (const std::exception&) {
        end = 0;
    }
    if (end != text.size() || !(seconds > 0) || seconds > 1e6) {
        refuse("--timeout needs a number of seconds above 0, not '" + text + "'");
    }
    return seconds;
}

Arguments parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) refuse(option + " needs a value");
            return argv[++i];
        };
        if (option == "--keys") {
            arguments.keysFile = value();
        } else if (option == "--no-pointer") {
            arguments.options.pointer = false;
        } else if (option == "--json") {
            arguments.json = true;
        } else if (option == "--png") {
            arguments.pngPrefix = value();
#ifdef __EMSCRIPTEN__
            refuse("--png is not available in the WebAssembly build");
#endif
        } else if (option == "--timeout") {
            arguments.options.timeoutSeconds = parseSeconds(value());
        } else if (option == "--help" || option == "-h") {
            std::cout << usage;
            std::exit(exitPlayed);
        } else {
            refuse("unknown option '" + option + "'");
        }
    }
    return arguments;
}

std::string readScript(const std::string& keysFile) {
    std::ostringstream text;
    if (keysFile.empty()) {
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
    Arguments arguments = parseArguments(argc, argv);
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
        if (!arguments.pngPrefix.empty() && shot.mode == 1 && pngFailure.empty()) {
            const std::string path = arguments.pngPrefix + "-" + shot.name + ".png";
            try {
                vk::writeGraphicsPng(screen.graphics(), path);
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
