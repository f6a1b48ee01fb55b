#include "shell/key_wait.hpp"

namespace vk {

void KeyWait::waitKeyOrClick() {
    lastKey_.clear();
    if (pointer_.present() == 0) {
        waitForKey();
    } else {
        waitForPointer();
    }
    pointer_.hide();
}

void KeyWait::waitForKey() {
    for (;;) {
        console_.checkInterrupts();
        lastKey_ = console_.pollKey();
        if (!lastKey_.empty()) return;
        console_.idle();
    }
}

void KeyWait::waitForPointer() {
    pointer_.show();
    pointer_.selectRead();
    // A button still held from the last wait must be let go before a press counts.
    while (pointer_.buttons() != 0) {
        console_.checkInterrupts();
        pointer_.readPointer();
        if (pointer_.buttons() != 0) console_.idle();
    }
    while (pointer_.buttons() == 0 && lastKey_.empty()) {
        console_.checkInterrupts();
        pointer_.readPointer();
        lastKey_ = console_.pollKey();
        if (pointer_.buttons() == 0 && lastKey_.empty()) console_.idle();
    }
}

}  // namespace vk
