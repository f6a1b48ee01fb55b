/*
 * Finds the horizontal stretches of cells that differ between two frames, so that a caller can
 * redraw those alone; a run ends at the row's last column at the latest.
 */
#include "platform/terminal/terminal_frame.hpp"

namespace vk {

std::vector<CellRun> changedRuns(const Frame& before, const Frame& after) {
    std::vector<CellRun> runs;
    for (int row = 0; row < Frame::rows; ++row) {
        int column = 0;
        while (column < Frame::columns) {
            if (before.at(row, column) == after.at(row, column)) {
                ++column;
                continue;
            }
            // If cells 3 to 5 differ, start is 3, the scan stops at column 6 and the length is 3.
            const int start = column;
            while (column < Frame::columns && !(before.at(row, column) == after.at(row, column))) {
                ++column;
            }
            runs.push_back({row, start, column - start});
        }
    }
    return runs;
}

std::vector<CellRun> allRuns() {
    std::vector<CellRun> runs;
    for (int row = 0; row < Frame::rows; ++row) runs.push_back({row, 0, Frame::columns});
    return runs;
}

}  // namespace vk
