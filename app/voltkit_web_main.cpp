// voltkit-web: the electronics calculator on a canvas in a web page.
#include <exception>
#include <optional>
#include <string>

#include "console/text_screen.hpp"
#include "platform/script/script_parser.hpp"
#include "platform/script/script_runner.hpp"
#include "platform/web/web_bridge.hpp"
#include "platform/web/web_devices.hpp"
#include "shell/program.hpp"

namespace {

// The key script of the page's address, when it reads without a fault; a bad one is reported
// and nothing of it is played.
std::optional<std::string> linkedScript() {
    std::string script = vk::web::linkScript();
    if (script.empty()) return std::nullopt;
    try {
        vk::parseKeyScript(script);
    } catch (const vk::ScriptError& e) {
        vk::web::linkFault(e.what());
        return std::nullopt;
    }
    return script;
}

}  // namespace

// Each run starts where the last left off: "Start again" runs the program once more in the
// same page, without loading anything.
int main() {
    std::optional<std::string> replay = linkedScript();
    for (;;) {
        try {
            vk::WebDevices devices(std::move(replay));
            replay.reset();
            std::optional<vk::TextScreen> last;
            const int status =
                vk::runProgram(devices, [&](const vk::TextScreen& screen, std::optional<int>) {
                    devices.show(screen);
                    last = screen;
                });
            vk::web::ended(status);
            devices.waitForRestart(last.value_or(vk::TextScreen()));
        } catch (const std::exception& e) {
            vk::web::failed(e.what());
            vk::WebDevices().waitForRestart(vk::TextScreen());
        } catch (...) {
            vk::web::failed("internal error");
            vk::WebDevices().waitForRestart(vk::TextScreen());
        }
    }
}
