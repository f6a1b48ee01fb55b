#pragma once
// The line rule of the graphics screen: clipping to 320x200, then a quarter-pixel integer rule.
#include <cstdlib>
#include <utility>

#include "console/screen_types.hpp"

namespace vk {

// Clips both ends onto the screen; false when nothing of the line is left to draw.
bool clipLine(PixelPosition& a, PixelPosition& b);

// Calls plot for every pixel of the line from one pen pixel to another, both ends included,
// after clipping to the screen. Ends must be 16-bit values; a clip whose arithmetic leaves 16
// bits faults Overflow before anything is plotted.
// plot is a template parameter, not a std::function, so each pixel costs no indirect call.
template <typename Plot>
void drawLine(PixelPosition from, PixelPosition to, Plot&& plot) {
    if (!clipLine(from, to)) return;
    if (from.x > to.x) std::swap(from, to);
    int a = to.x - from.x;
    int b = std::abs(to.y - from.y);
    int yStep = to.y < from.y ? -1 : 1;
    PixelPosition p = from;
    plot(p);
    if (b == 0) {
        while (p.x < to.x) {
            ++p.x;
            plot(p);
        }
    } else if (a == 0) {
        while (p.y != to.y) {
            p.y += yStep;
            plot(p);
        }
    } else if (b < a) {
        int e = 4 * b - a;
        for (int i = 0; i < a; ++i) {
            ++p.x;
            if (e >= 0) {
                p.y += yStep;
                e += 4 * (b - a);
            } else {
                e += 4 * b;
            }
            plot(p);
        }
    } else {
        int e = 4 * a - b;
        for (int i = 0; i < b; ++i) {
            p.y += yStep;
            if (e >= 0) {
                ++p.x;
                e += 4 * (a - b);
            } else {
                e += 4 * a;
            }
            plot(p);
        }
    }
}

}  // namespace vk
