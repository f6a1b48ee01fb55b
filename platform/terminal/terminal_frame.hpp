#pragma once
// What the terminal shows in its 80 x 25 cells, and the cells that changed between two frames.
#include <array>
#include <cstdint>
#include <vector>

namespace vk {

struct FrameCell {
    char32_t glyph = U' ';
    std::uint8_t foreground = 7;  // PC colour 0..15
    std::uint8_t background = 0;  // PC colour 0..15
    bool blink = false;
    bool operator==(const FrameCell&) const = default;
};

struct Frame {
    static constexpr int rows = 25;
    static constexpr int columns = 80;

    std::array<FrameCell, rows * columns> cells{};

    // Row and column from 0.
    FrameCell& at(int row, int column) { return cells[row * columns + column]; }
    const FrameCell& at(int row, int column) const { return cells[row * columns + column]; }
    bool operator==(const Frame&) const = default;
};

// A run of neighbouring changed cells on one row, from 0.
struct CellRun {
    int row = 0;
    int column = 0;
    int length = 0;
    bool operator==(const CellRun&) const = default;
};

// The runs of cells that differ, row by row from the top left.
std::vector<CellRun> changedRuns(const Frame& before, const Frame& after);

// Every cell: one run per row.
std::vector<CellRun> allRuns();

}  // namespace vk
