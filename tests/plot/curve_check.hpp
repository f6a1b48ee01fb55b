#pragma once
// Checks a drawn response curve against the points of the sweep, on any pixel source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "console/screen_types.hpp"
#include "plot/response_sweep.hpp"

namespace vk::test {

// The plotted points (x, y) of a circuit typed as millihenrys, microfarads and ohms.
inline std::vector<PixelPosition> plottedPoints(float inductanceMh, float capacitanceUf,
                                                float resistanceOhm) {
    constexpr float pi = 3.14159f;
    const RlcCircuit circuit =
        makeRlcCircuit(toSingle(divide(inductanceMh, 1000)),
                       toSingle(divide(capacitanceUf, 1000000)), resistanceOhm, pi);
    std::vector<PixelPosition> points;
    float counter = 0;
    sweepResponse(circuit, counter, [&points](const SweepPoint& point) {
        points.push_back({static_cast<int>(point.x), point.y});
    });
    return points;
}

struct PixelSource {
    std::function<int(PixelPosition)> colour;      // colour number 0..3
    std::function<bool(PixelPosition)> underText;  // inside a cell that holds a printed character
};

inline bool onScreen(PixelPosition at) {
    return at.x >= 0 && at.x < 320 && at.y >= 0 && at.y < 200;
}

// Every point on the screen is lit, consecutive points are joined (each row between them is lit
// in one of their two columns), and nothing is lit above the curve away from the axes. Returns
// the number of segments checked (those with both ends on the screen).
inline int expectCurve(const PixelSource& screen, const std::vector<PixelPosition>& points) {
    auto lit = [&screen](PixelPosition at) {
        return !onScreen(at) || screen.underText(at) || screen.colour(at) == 3;
    };
    PixelPosition previous{15, 200};  // the pen's rest below the vertical axis
    int checked = 0;
    for (PixelPosition point : points) {
        if (onScreen(point) && onScreen(previous)) {
            ++checked;
            EXPECT_TRUE(lit(point)) << "point " << point.x << "," << point.y;
            for (int y = std::min(previous.y, point.y); y <= std::max(previous.y, point.y); ++y) {
                EXPECT_TRUE(lit({previous.x, y}) || lit({point.x, y}))
                    << "gap at column " << point.x << " row " << y;
            }
            for (int y = 0; y < std::min(previous.y, point.y) - 1; ++y) {
                const PixelPosition above{point.x, y};
                if (point.x != 15 && y != 190 && !screen.underText(above)) {
                    EXPECT_EQ(screen.colour(above), 0) << "stray pixel " << point.x << "," << y;
                }
            }
        }
        previous = point;
    }
    return checked;
}

// Nothing is lit but the two axes, the label cells and the segments from the pen's rest at
// (15, 200) through the points: each lit pixel lies within the bounds of one segment. Catches
// lines drawn from anywhere else, such as a curve that starts from where the axes left the pen.
inline void expectOnlyAxesAndCurve(const PixelSource& screen,
                                   const std::vector<PixelPosition>& points) {
    auto onAxis = [](PixelPosition at) { return (at.x == 15 && at.y <= 190) || at.y == 190; };
    auto onSegment = [&points](PixelPosition at) {
        PixelPosition previous{15, 200};
        for (PixelPosition point : points) {
            if (at.x >= std::min(previous.x, point.x) && at.x <= std::max(previous.x, point.x) &&
                at.y >= std::min(previous.y, point.y) && at.y <= std::max(previous.y, point.y)) {
                return true;
            }
            previous = point;
        }
        return false;
    };
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const PixelPosition at{x, y};
            if (screen.colour(at) == 0 || onAxis(at) || screen.underText(at)) continue;
            EXPECT_TRUE(onSegment(at)) << "stray pixel " << x << "," << y;
        }
    }
}

}  // namespace vk::test
