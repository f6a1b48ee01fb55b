/*
 * Replaces the screen with a two-line notice and returns once the waiter sees a key or click.
 */
#include "shell/fault_screen.hpp"

namespace vk {

void showFaultScreen(TextScreen& screen, Waiter& waiter) {
    screen.clearScreen();
    screen.printText("Data invalid or out of range,", ItemEnd::newline);
    screen.printText("press <ENTER> or click mouse to resume.", ItemEnd::stay);
    waiter.waitKeyOrClick();
}

}  // namespace vk
