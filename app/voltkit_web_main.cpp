// voltkit-web: the electronics calculator on a canvas in a web page.
#include <exception>

#include "console/text_screen.hpp"
#include "platform/web/web_bridge.hpp"
#include "platform/web/web_devices.hpp"
#include "shell/program.hpp"

int main() {
    try {
        vk::WebDevices devices;
        const int status = vk::runProgram(
            devices,
            [&](const vk::TextScreen& screen, std::optional<int>) { devices.show(screen); });
        vk::web::ended(status);
        return status;
    } catch (const std::exception& e) {
        vk::web::failed(e.what());
    } catch (...) {
        vk::web::failed("internal error");
    }
    return 70;
}
