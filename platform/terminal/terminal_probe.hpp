#pragma once
// Asking the terminal what it can show.
#include <string_view>

namespace vk {

// True when a primary device attributes answer (CSI ? ... c) lists 4, sixel graphics.
bool answerReportsSixel(std::string_view answer);

// The largest cell and screen a terminal is believed to have; a size reported beyond them is
// taken as not reported.
constexpr int maxCellWidth = 256;  // pixels
constexpr int maxCellHeight = 512;
constexpr int maxScreenCells = 1000;  // rows, and columns

bool saneCellSize(long width, long height);

struct TerminalFeatures {
    bool kitty = false;  // the kitty graphics protocol
    bool sixel = false;
    int cellWidth = 0;  // pixels; 0 when the terminal did not say
    int cellHeight = 0;
    bool operator==(const TerminalFeatures&) const = default;
};

// What the answers to the probe's queries say; the text area's size in pixels (CSI 14 t) is
// divided by the terminal's size in cells where the cell size itself (CSI 16 t) is not told.
TerminalFeatures featuresFromAnswers(std::string_view answers, int rows, int columns);

// Sends the kitty query, the two size queries and, last, the primary device attributes query to
// the terminal (fd: its output), which must be in raw mode without echo; false when they cannot
// be written. Every terminal answers the last query; those that ignore the others then give no
// wait.
bool sendProbe(int fd);

// Sends the primary device attributes query alone: its answer tells that everything written
// before it has reached the terminal.
bool sendSyncQuery(int fd);

// True for the answer to the probe's last query, and to sendSyncQuery.
bool answerEndsProbe(std::string_view answer);

}  // namespace vk
