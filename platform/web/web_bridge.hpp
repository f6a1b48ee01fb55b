#pragma once
// The page's side of the browser platform (web_page.js): its event queue, its canvas, its beep
// and its notices. Only the WebAssembly build has these.
#include <cstdint>
#include <string>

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
    picture = 7,  // the page asks for the screen's still picture
    restart = 8,  // "Start again" once the program has ended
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
// The part of the screen that changed.
struct Patch {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Shows a screen of width x height pixels, of which `patch` changed: rgba holds the patch's
// pixels, 4 bytes each in the order red, green, blue, alpha. arrow: the page's own pointer is
// shown over the canvas.
void present(const std::uint8_t* rgba, int width, int height, Patch patch, bool arrow);
// The still picture the page asked for, in the same form.
void picture(const std::uint8_t* rgba, int width, int height);
// Lets the browser draw and handle its events, without waiting for one.
void yieldToBrowser();
// The screen's text for the page's mirror: rows joined by newlines, the screen's width in
// columns, the row of the cursor, and the curve (one "frequency TAB level" line per point, empty
// when there is none).
void showText(const char* rows, int columns, int cursorRow, const char* curve);
void beep();
// The program has ended with this status; the page says so and offers to start again.
void ended(int status);
// The program stopped on an internal error.
void failed(const char* message);
// The key script the page's address holds, "" when none.
std::string linkScript();
// The address's key script is bad and was not played.
void linkFault(const char* message);
// The run's input as a key script, after each wait, and whether it can be linked: 0 it can, 1
// it is too long, 2 it holds a key a script cannot type.
void recorded(const std::string& script, int link);
// Milliseconds since the page started.
double nowMs();

}  // namespace vk::web
