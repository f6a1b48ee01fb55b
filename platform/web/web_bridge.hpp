#pragma once
// The page's side of the browser platform (web_page.js): its event queue, its canvas, its beep
// and its notices. Only the WebAssembly build has these.
#include <cstdint>

namespace vk::web {

// What the page queued since the last call.
enum class EventKind : int {
    none = 0,
    key = 1,        // values: character (0 when none), modifier bits; text: key "\n" code
    character = 2,  // values: the code point typed as text
    move = 3,       // values: x, y in text-image units
    press = 4,      // values: x, y, DOM button
    release = 5,    // values: x, y, DOM button
    leave = 6,
};

struct Event {
    EventKind kind = EventKind::none;
    int values[3] = {};
    char text[64] = {};
};

// Takes the oldest queued event; kind none when the queue is empty.
Event nextEvent();
// Yields to the browser until an event is queued or timeoutMs have passed (no limit when
// negative).
void waitForEvent(int timeoutMs);
// Shows width x height pixels, 4 bytes each in the order red, green, blue, alpha; arrow: the
// page's own pointer is shown over the canvas.
void present(const std::uint8_t* rgba, int width, int height, bool arrow);
// The screen's text for the page's mirror: rows joined by newlines, the screen's width in
// columns, the row of the cursor, and the curve (one "frequency TAB level" line per point, empty
// when there is none).
void showText(const char* rows, int columns, int cursorRow, const char* curve);
void beep();
// The program has ended with this status; the page says so and offers to start again.
void ended(int status);
// The program stopped on an internal error.
void failed(const char* message);
// Milliseconds since the page started.
double nowMs();

}  // namespace vk::web
