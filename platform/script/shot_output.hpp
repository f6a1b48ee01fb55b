#pragma once
// Writes each shot as it is taken: its plain or JSON form to an output stream, and a PNG picture
// of it when a prefix is given.
#include <cstdio>
#include <string>

#include "console/text_screen.hpp"
#include "platform/script/script_runner.hpp"

namespace vk {

class ShotOutput {
  public:
    // `name` names `out` in messages. Throws ScriptIoError when `out` is closed.
    ShotOutput(std::FILE* out, std::string name, bool json, std::string pngPrefix);

    // Throws ScriptIoError when the shot cannot be written to `out`. A PNG file that cannot be
    // written is remembered and the run goes on without further PNG files.
    void write(const Shot& shot, const TextScreen& screen);

    // The first PNG failure, empty when there was none.
    const std::string& pngFailure() const { return pngFailure_; }

  private:
    std::FILE* out_;
    std::string name_;
    bool json_;
    std::string pngPrefix_;
    std::string pngFailure_;
};

}  // namespace vk
