/*
 * Starts the program up, then repeats menu, choice and option until the user quits or an exception
 * leaves the loop. Faults are handled at two levels: during start-up one ends the run with status
 * 1, while in the menu loop one leads to the fault screen and back to the menu. A user break
 * passes through both and is turned into status 0 by runProgram.
 */
#include "shell/program.hpp"

#include "shell/fault_screen.hpp"
#include "shell/main_menu.hpp"
#include "shell/menu_options.hpp"
#include "shell/program_constants.hpp"
#include "shell/program_store.hpp"

namespace vk {

namespace {

// Everything before the fault screen takes over; nothing is drawn.
void startUp(ProgramStore& store) {
    // Both loads read on through the same lists, so their order must match the order of the data.
    store.pointer.startPointer(store.console.lists());
    store.series = loadStandardSeries(store.console.lists());
    store.constants = makeProgramConstants();
}

std::int16_t selectOption(ProgramStore& store) {
    for (;;) {
        store.wait.waitKeyOrClick();
        const std::int16_t choice = menuChoice(store.wait.lastKey(), store.wait.pointerRow());
        if (choice != 0) return choice;
    }
}

int quit(ProgramStore& store) {
    store.pointer.hide();
    store.console.screen().clearScreen();
    return 0;
}

int menuLoop(ProgramStore& store) {
    for (;;) {
        bool faulted = false;
        try {
            // Inside the try, so a fault while drawing or choosing is handled like one in an
            // option.
            store.clearWorkingQuantities();
            drawMainMenu(store.console.screen(), store.constants);
            // Choices count from 1 and elements from 0: choice 9 picks element 8.
            const MenuOption& option =
                menuOptions()[static_cast<std::size_t>(selectOption(store) - 1)];
            if (!option.run) return quit(store);
            OptionContext context = store.optionContext();
            option.run(context, store);
        } catch (const Fault&) {
            faulted = true;
        }
        if (faulted) {
            try {
                showFaultScreen(store.console.screen(), store.wait);
            } catch (const Fault&) {
                // The menu is drawn again either way.
            }
        }
    }
}

// A fault during start-up ends the program with its kind on the screen.
int startUpFailed(ProgramStore& store, const Fault& fault) {
    try {
        store.console.screen().printText(faultText(fault.kind()), ItemEnd::newline);
    } catch (const Fault&) {
        // Nothing more can be shown.
    }
    return 1;
}

int run(ProgramStore& store) {
    try {
        startUp(store);
    } catch (const Fault& fault) {
        return startUpFailed(store, fault);
    }
    return menuLoop(store);
}

}  // namespace

int runProgram(Devices& devices) {
    return runProgram(devices, {});
}

int runProgram(Devices& devices, const ProgramLeaving& leaving) {
    ProgramStore store(devices);
    int status = 0;
    try {
        status = run(store);
    } catch (const UserBreak&) {
        status = 0;
    } catch (...) {
        if (leaving) leaving(store.console.screen(), std::nullopt);
        throw;
    }
    // Outside the try, so a leaving that throws here is not called a second time.
    if (leaving) leaving(store.console.screen(), status);
    return status;
}

}  // namespace vk
