#include "platform/script/script_runner.hpp"

#include "platform/script/script_devices.hpp"
#include "platform/script/script_parser.hpp"
#include "platform/script/script_record.hpp"
#include "shell/program.hpp"

namespace vk {

std::vector<Shot> runScript(std::string_view script, const ScriptOptions& options) {
    recordScript(script, options);
    std::vector<ScriptEvent> events = parseKeyScript(script);
    std::vector<Shot> shots;
    ScriptDevices devices(std::move(events), options, [&](Shot&& shot, const TextScreen& screen) {
        if (options.shotTaken) options.shotTaken(shot, screen);
        shots.push_back(std::move(shot));
    });
    try {
        runProgram(devices, [&](const TextScreen& screen, std::optional<int> status) {
            devices.programLeft(screen, status);
        });
    } catch (const ScriptStop&) {
        // The script has ended, or the program stopped taking input: the shots are taken.
    }
    return shots;
}

}  // namespace vk
