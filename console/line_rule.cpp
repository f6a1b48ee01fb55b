#include "console/line_rule.hpp"

#include <cstdint>
#include <cstdlib>

#include "console/graphics_screen.hpp"
#include "console/number_model.hpp"

namespace vk {

namespace {

constexpr int lastX = GraphicsScreen::width - 1;
constexpr int lastY = GraphicsScreen::height - 1;

enum Side : unsigned { left = 1, right = 2, top = 4, bottom = 8 };

unsigned sides(PixelPosition p) {
    unsigned code = 0;
    if (p.x < 0) code |= left;
    if (p.x > lastX) code |= right;
    if (p.y < 0) code |= top;
    if (p.y > lastY) code |= bottom;
    return code;
}

// The clip works in 16-bit differences, as the screen's pen does.
long difference16(long a, long b) {
    long d = a - b;
    if (d < INT16_MIN || d > INT16_MAX) throw Fault(FaultKind::overflow);
    return d;
}

// Offset of the crossing from the moved end: span * run / full, rounded to nearest with a half
// going away from the moved end (away from zero offset).
long crossingOffset(long span, long run, long full) {
    long numerator = span * run;
    long magnitude = (2 * std::labs(numerator) + std::labs(full)) / (2 * std::labs(full));
    return (numerator < 0) != (full < 0) ? -magnitude : magnitude;
}

// Moves `end` along the line towards `other` onto the edge it lies beyond.
void clipEnd(PixelPosition& end, PixelPosition other) {
    unsigned code = sides(end);
    if (code & (left | right)) {
        int edge = (code & left) ? 0 : lastX;
        long full = difference16(other.x, end.x);
        long run = difference16(edge, end.x);
        long span = difference16(other.y, end.y);
        end.y += static_cast<int>(crossingOffset(span, run, full));
        end.x = edge;
    } else {
        int edge = (code & top) ? 0 : lastY;
        long full = difference16(other.y, end.y);
        long run = difference16(edge, end.y);
        long span = difference16(other.x, end.x);
        end.x += static_cast<int>(crossingOffset(span, run, full));
        end.y = edge;
    }
}

}  // namespace

bool clipLine(PixelPosition& a, PixelPosition& b) {
    // Each pass lands one end exactly on an edge; a few passes always settle.
    for (int pass = 0; pass < 8; ++pass) {
        unsigned codeA = sides(a);
        unsigned codeB = sides(b);
        if ((codeA | codeB) == 0) return true;
        if (codeA & codeB) return false;
        if (codeA) {
            clipEnd(a, b);
        } else {
            clipEnd(b, a);
        }
    }
    return false;
}

}  // namespace vk
