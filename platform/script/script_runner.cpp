/*
 * Runs the program on devices fed by a script and passes each shot to a callback. ScriptStop is
 * the normal way out of a run and is swallowed here, while other exceptions reach the caller.
 * runScript is the in-memory form, which collects the shots in a vector.
 */
#include "platform/script/script_runner.hpp"

#include "platform/script/script_devices.hpp"
#include "platform/script/script_parser.hpp"
#include "platform/script/script_record.hpp"
#include "shell/program.hpp"

namespace vk {

ScriptEnd playScript(KeyScriptReader script, const ScriptOptions& options, const ShotTaken& taken) {
    ScriptEnd end = ScriptEnd::played;
    ScriptDevices devices(std::move(script), options,
                          [&](const Shot& shot, const TextScreen& screen) {
                              if (shot.state == "timeout") end = ScriptEnd::timedOut;
                              taken(shot, screen);
                          });
    try {
        runProgram(devices, [&](const TextScreen& screen, std::optional<int> status) {
            devices.programLeft(screen, status);
        });
    } catch (const ScriptStop&) {
        // The script has ended, or the program stopped taking input: the shots are taken.
    }
    return end;
}

std::vector<Shot> runScript(std::string_view script, const ScriptOptions& options) {
    recordScript(script, options);
    // The events are thrown away: this pass is only for its errors, which must come before the
    // program starts. playScript then reads the text afresh.
    parseKeyScript(script);
    std::vector<Shot> shots;
    playScript(KeyScriptReader{std::string(script)}, options,
               [&](const Shot& shot, const TextScreen&) { shots.push_back(shot); });
    return shots;
}

}  // namespace vk
