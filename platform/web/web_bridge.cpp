/*
 * Joins the C++ program to the page's JavaScript: the vk::web functions turn their arguments into
 * plain numbers and pointers, and the EM_JS bodies read or write these in the WebAssembly heap.
 * Strings cross as zero-terminated UTF-8. The wait and the yield are asynchronous: they suspend
 * the C++ code until their promise settles, while the browser goes on running.
 */
#include "platform/web/web_bridge.hpp"

#include <emscripten.h>

#include <vector>

// Each function hands over to the page object that web_page.js installs as Module.page.

EM_JS(int, vkWebNextEvent, (int* values, char* text, int textSize), {
    const event = Module.page.nextEvent();
    if (!event) return 0;
    for (let n = 0; n < 3; ++n) HEAP32[(values >> 2) + n] = event.values[n] | 0;
    stringToUTF8(event.text || "", text, textSize);
    return event.kind;
});

EM_ASYNC_JS(void, vkWebWait, (int timeoutMs), { await Module.page.waitForEvent(timeoutMs); });

// The pixels go over as a view of the heap, not a copy, so they hold only until the program reuses
// its buffer. A patch of 8 x 16 pixels spans 512 bytes.
EM_JS(void, vkWebPresent,
      (const void* rgba, int width, int height, int x, int y, int patchWidth, int patchHeight,
       int arrow),
      {
          Module.page.present(HEAPU8.subarray(rgba, rgba + patchWidth * patchHeight * 4), width,
                              height, x, y, patchWidth, patchHeight, arrow != 0);
      });

// Copied with slice, so the page can keep the picture after the caller has freed its pixels.
EM_JS(void, vkWebPicture, (const void* rgba, int width, int height),
      { Module.page.picture(HEAPU8.slice(rgba, rgba + width * height * 4), width, height); });

// A timer rather than an already resolved promise: the latter would continue before the browser
// got a turn to draw or handle events.
EM_ASYNC_JS(void, vkWebYield, (),
            { await new Promise(function(resolve) { setTimeout(resolve, 0); }); });

// The added 1 is for the terminating zero, which lengthBytesUTF8 leaves out.
EM_JS(int, vkWebLinkScriptSize, (), { return lengthBytesUTF8(Module.page.linkScript()) + 1; });
EM_JS(void, vkWebLinkScript, (char* text, int size),
      { stringToUTF8(Module.page.linkScript(), text, size); });
EM_JS(void, vkWebLinkFault, (const char* message),
      { Module.page.linkFault(UTF8ToString(message)); });
EM_JS(void, vkWebRecorded, (const char* script, int size, int link),
      { Module.page.recorded(UTF8ToString(script, size), link); });

EM_JS(void, vkWebShowText, (const char* rows, int columns, int cursorRow, const char* curve),
      { Module.page.showText(UTF8ToString(rows), columns, cursorRow, UTF8ToString(curve)); });

EM_JS(void, vkWebBeep, (), { Module.page.beep(); });
EM_JS(void, vkWebEnded, (int status), { Module.page.ended(status); });
EM_JS(void, vkWebFailed, (const char* message), { Module.page.failed(UTF8ToString(message)); });

namespace vk::web {

Event nextEvent() {
    Event event;
    // The page fills the event's arrays in place, cutting the text to fit with its terminating
    // zero. With an empty queue nothing is written and the event keeps its zeros.
    event.kind =
        static_cast<EventKind>(vkWebNextEvent(event.values, event.text, sizeof event.text));
    return event;
}

void waitForEvent(int timeoutMs) {
    vkWebWait(timeoutMs);
}

void present(const std::uint8_t* rgba, int width, int height, Patch patch, bool arrow) {
    vkWebPresent(rgba, width, height, patch.x, patch.y, patch.width, patch.height, arrow ? 1 : 0);
}

void picture(const std::uint8_t* rgba, int width, int height) {
    vkWebPicture(rgba, width, height);
}

void yieldToBrowser() {
    vkWebYield();
}

std::string linkScript() {
    // Sized first, then filled. An empty script still gives one byte, the terminating zero, where
    // the string built below ends.
    std::vector<char> text(static_cast<std::size_t>(vkWebLinkScriptSize()));
    vkWebLinkScript(text.data(), static_cast<int>(text.size()));
    return std::string(text.data());
}

void linkFault(const char* message) {
    vkWebLinkFault(message);
}

void recorded(const std::string& script, int link) {
    vkWebRecorded(script.c_str(), static_cast<int>(script.size()), link);
}

void showText(const char* rows, int columns, int cursorRow, const char* curve) {
    vkWebShowText(rows, columns, cursorRow, curve);
}

void beep() {
    vkWebBeep();
}

void ended(int status) {
    vkWebEnded(status);
}

void failed(const char* message) {
    vkWebFailed(message);
}

double nowMs() {
    return emscripten_get_now();
}

}  // namespace vk::web
