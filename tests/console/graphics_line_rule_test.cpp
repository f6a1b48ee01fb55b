#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "console/line_rule.hpp"
#include "console/number_model.hpp"

namespace vk {
namespace {

std::vector<PixelPosition> linePixels(PixelPosition from, PixelPosition to) {
    std::vector<PixelPosition> pixels;
    drawLine(from, to, [&](PixelPosition p) { pixels.push_back(p); });
    return pixels;
}

struct LineCase {
    const char* name;
    PixelPosition from, to;
    std::vector<PixelPosition> pixels;
};

TEST(GraphicsLineRule, DrawsTheQuarterPixelRule) {
    const LineCase cases[] = {
        {"shallow worked line", {0, 0}, {4, 1}, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"turned worked line",
         {148, 18},
         {152, 20},
         {{148, 18}, {149, 19}, {150, 19}, {151, 20}, {152, 20}}},
        {"drawn from the right end", {4, 1}, {0, 0}, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"upwards", {0, 1}, {4, 0}, {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"steep", {0, 0}, {1, 4}, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {"diagonal", {5, 5}, {2, 8}, {{2, 8}, {3, 7}, {4, 6}, {5, 5}}},
        {"one pixel", {7, 9}, {7, 9}, {{7, 9}}},
        {"row", {3, 2}, {0, 2}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
        {"column upwards", {1, 3}, {1, 1}, {{1, 3}, {1, 2}, {1, 1}}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(linePixels(c.from, c.to), c.pixels) << c.name;
    }
}

TEST(GraphicsLineRule, AlwaysEndsOnBothEnds) {
    for (int x = 0; x <= 12; ++x) {
        for (int y = 0; y <= 12; ++y) {
            auto pixels = linePixels({4, 4}, {x, y});
            PixelPosition first = pixels.front(), last = pixels.back();
            bool endsMatch = (first == PixelPosition{4, 4} && last == PixelPosition{x, y}) ||
                             (last == PixelPosition{4, 4} && first == PixelPosition{x, y});
            EXPECT_TRUE(endsMatch) << x << "," << y;
            EXPECT_EQ(pixels.size(),
                      static_cast<std::size_t>(std::max(std::abs(x - 4), std::abs(y - 4)) + 1));
        }
    }
}

TEST(GraphicsLineRule, ClipsToTheScreen) {
    // The row 190 line ending at x 320 keeps every on-screen pixel.
    auto row = linePixels({0, 190}, {320, 190});
    ASSERT_EQ(row.size(), 320u);
    EXPECT_EQ(row.front(), (PixelPosition{0, 190}));
    EXPECT_EQ(row.back(), (PixelPosition{319, 190}));

    // Both ends beyond the same edge: nothing.
    EXPECT_TRUE(linePixels({-5, 10}, {-1, 50}).empty());
    EXPECT_TRUE(linePixels({10, 200}, {300, 250}).empty());
    // Both ends off the screen on different sides, missing the corner.
    EXPECT_TRUE(linePixels({-10, 5}, {5, -10}).empty());

    // A crossing is rounded to the nearest pixel, a half away from the end being moved:
    // (-1,0)-(1,1) crosses x 0 at y 0.5, which goes to 1 (towards the kept end).
    EXPECT_EQ(linePixels({-1, 0}, {1, 1}), (std::vector<PixelPosition>{{0, 1}, {1, 1}}));
    EXPECT_EQ(linePixels({1, 1}, {-1, 0}), (std::vector<PixelPosition>{{0, 1}, {1, 1}}));
    // (3,-1)-(5,1) moved down onto y 0 crosses at x 4.
    EXPECT_EQ(linePixels({3, -1}, {5, 1}), (std::vector<PixelPosition>{{4, 0}, {5, 1}}));
    // Clipped at both ends: a long column through the screen.
    auto column = linePixels({15, -1000}, {15, 1000});
    ASSERT_EQ(column.size(), 200u);
    EXPECT_EQ(column.front(), (PixelPosition{15, 0}));
    EXPECT_EQ(column.back(), (PixelPosition{15, 199}));
}

TEST(GraphicsLineRule, OverflowsOnlyForEndsFarApart) {
    auto overflows = [](PixelPosition a, PixelPosition b) {
        try {
            linePixels(a, b);
        } catch (const Fault& fault) {
            return fault.kind() == FaultKind::overflow;
        }
        return false;
    };
    EXPECT_TRUE(overflows({-20000, 100}, {20000, 100}));
    EXPECT_TRUE(overflows({100, -32768}, {100, 100}));
    EXPECT_FALSE(overflows({-30000, 100}, {100, 100}));
    EXPECT_TRUE(overflows({-30000, 150}, {30000, 50}));
    // Nothing to clip: no 16-bit arithmetic is needed.
    EXPECT_FALSE(overflows({0, 0}, {319, 199}));
    // Same side: dropped before any arithmetic.
    EXPECT_FALSE(overflows({-32768, 0}, {-1, 0}));
}

}  // namespace
}  // namespace vk
