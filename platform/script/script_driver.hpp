#pragma once
// The voltkit-script command once its options are read: plays the key script from a file or
// standard input, writes the shots to standard output as they are taken, and says on standard
// error why a run failed.
#include <string>

#include "platform/script/script_runner.hpp"

namespace vk {

inline constexpr int exitPlayed = 0;
inline constexpr int exitBadInput = 2;  // a bad option or a bad script
inline constexpr int exitIoFailed = 3;  // the script could not be read or a shot written
inline constexpr int exitTimeout = 4;

struct DriverSettings {
    std::string keysFile;  // empty: standard input
    bool json = false;
    std::string pngPrefix;
    ScriptOptions options;
};

// Returns the exit status.
int runScriptDriver(const DriverSettings& settings);

}  // namespace vk
