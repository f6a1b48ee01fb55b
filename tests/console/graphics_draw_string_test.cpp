/*
 * Runs command strings through GraphicsScreen::drawString and checks the pen, the set pixels and
 * the kind of fault that come out. Most tests place the pen with screenWithPen, draw one or more
 * strings, then read pen() and pixel() or collect the set pixels with drawnPixels. faultOf turns a
 * thrown Fault into a value, so the screen can still be inspected after a string has stopped
 * halfway. Pen, turn and fractions carry over from one string to the next on the same screen, so
 * the order of strings matters there; the tables use a new screen for each case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/graphics_screen.hpp"
#include "console/number_model.hpp"

namespace vk {
namespace {

const std::string inductor =
    std::string("D8R5TA330R5TA300R5TA270R3TA240R5TA210R5TA180R5TA120R3TA60R3TA0R6T") +
    "A330R5TA300R5TA270R3TA240R5TA210R5TA180R5TA120R3TA60R" +
    "3TA0R6TA330R5TA300R5TA270R3TA240R5TA210R5TA180R5TA0D9";

// Scans row by row, so the result is ordered by y and then x whichever way a line was drawn.
// Expected lists have to be written in that order.
std::vector<PixelPosition> drawnPixels(const GraphicsScreen& screen) {
    std::vector<PixelPosition> pixels;
    for (int y = 0; y < GraphicsScreen::height; ++y) {
        for (int x = 0; x < GraphicsScreen::width; ++x) {
            if (screen.pixel({x, y}) != 0) pixels.push_back({x, y});
        }
    }
    return pixels;
}

// A screen with the pen placed by undrawn moves (accumulators centred).
GraphicsScreen screenWithPen(PixelPosition pen) {
    GraphicsScreen screen;
    // The absolute move to the origin has to come first because the second move is relative: a
    // sign on x makes both numbers offsets. {-9000, 0} becomes "BM-9000,0" and {143, 10} becomes
    // "BM+143,10", and from 0,0 an offset equals the position.
    screen.drawString("BM0,0");
    screen.drawString((pen.x < 0 ? "BM" : "BM+") + std::to_string(pen.x) + "," +
                      std::to_string(pen.y));
    return screen;
}

// Takes the screen by reference so that the caller can look at what was drawn before the string
// stopped. An empty result means the string was accepted; an exception other than Fault passes
// through and fails the test.
std::optional<FaultKind> faultOf(GraphicsScreen& screen, const std::string& commands) {
    try {
        screen.drawString(commands);
    } catch (const Fault& fault) {
        return fault.kind();
    }
    return std::nullopt;
}

struct PenCase {
    const char* commands;
    PixelPosition from, to;
};

TEST(GraphicsDrawString, EndsAtThePen) {
    // One R5 at 90 degrees rises 4 rows but four rise 17, not 16, so the pen keeps a fraction that
    // its rounded position hides. A bare letter moves 1, while a letter directly followed by ";"
    // moves 0, which is why "R;L2" ends at x 8. Only a sign on x makes M relative: "M5,-3" goes to
    // row -3, "M+5,-3" to 15,7.
    const PenCase cases[] = {
        {"TA90R5", {100, 100}, {100, 96}},
        {"TA90R5R5R5R5", {100, 100}, {100, 83}},
        {"TA90D5", {100, 100}, {106, 100}},
        {"TA330R5", {148, 18}, {152, 20}},
        {"TA-90R5", {100, 100}, {100, 104}},
        {"TA270R5", {100, 100}, {100, 104}},
        {"TA0R5", {100, 100}, {105, 100}},
        {"TA360R5", {100, 100}, {105, 100}},
        {"R20D1F2R2E2U2H2L2G2D1L20", {143, 10}, {143, 10}},
        {"NR20", {143, 10}, {143, 10}},
        {"M 15, 100", {10, 10}, {15, 100}},
        {"M-5,3", {10, 10}, {5, 13}},
        {"M+5,-3", {10, 10}, {15, 7}},
        {"M5,-3", {10, 10}, {5, -3}},
        {"D", {10, 10}, {10, 11}},
        {"D0", {10, 10}, {10, 10}},
        {"U;", {10, 10}, {10, 10}},
        {"d3 r\t2", {10, 10}, {12, 13}},
        {"u-4", {10, 10}, {10, 14}},
        {"E2F2G2H2", {10, 10}, {10, 10}},
        {"R5;L2;", {10, 10}, {13, 10}},
        {"R;L2", {10, 10}, {8, 10}},
        {"R12345", {-9000, 0}, {3345, 0}},
        {"BM0,190M320,190", {10, 10}, {320, 190}},
        {"ta90 bd5 ta0 r1", {100, 100}, {107, 100}},
    };
    for (const PenCase& c : cases) {
        GraphicsScreen screen = screenWithPen(c.from);
        EXPECT_NO_THROW(screen.drawString(c.commands)) << c.commands;
        EXPECT_EQ(screen.pen(), c.to) << c.commands;
    }
}

TEST(GraphicsDrawString, InductorEndsTwoPixelsRightAndUnturned) {
    ASSERT_EQ(inductor.size(), 171u);
    GraphicsScreen screen = screenWithPen({143, 10});
    screen.drawString(inductor);
    // The unturned D8 and D9 give 17 of the 50 rows; the turned moves between them add the other
    // 33 rows and the 2 columns.
    EXPECT_EQ(screen.pen(), (PixelPosition{145, 60}));
    // The turn is back at 0: a following move is exact.
    screen.drawString("R7");
    EXPECT_EQ(screen.pen(), (PixelPosition{152, 60}));
    EXPECT_EQ(screen.pixel({143, 10}), 3);
    EXPECT_EQ(screen.pixel({143, 18}), 3);
}

TEST(GraphicsDrawString, TurnedMovesDrawFromPixelToPixel) {
    GraphicsScreen screen = screenWithPen({148, 18});
    screen.drawString("TA330R5");
    // These are the pixels of one straight line between the two rounded pen positions, 4 columns
    // and 2 rows apart.
    EXPECT_EQ(drawnPixels(screen),
              (std::vector<PixelPosition>{{148, 18}, {149, 19}, {150, 19}, {151, 20}, {152, 20}}));
}

TEST(GraphicsDrawString, PrefixesDrawAndReturn) {
    GraphicsScreen screen = screenWithPen({143, 10});
    screen.drawString("NR20");
    std::vector<PixelPosition> row;
    for (int x = 143; x <= 163; ++x) row.push_back({x, 10});
    EXPECT_EQ(drawnPixels(screen), row);

    // B draws nothing; prefixes wait across TA for the next move and are then used up.
    screen.clear();
    // B is still waiting when TA0 has been read, so R5 goes from 10 to 15 unseen. It is used up
    // there, and R2 draws 15 to 17.
    screen.drawString("BM10,10 B TA0 R5 R2");
    EXPECT_EQ(drawnPixels(screen), (std::vector<PixelPosition>{{15, 10}, {16, 10}, {17, 10}}));
    // Both prefixes apply to the same move: N brings the pen back to 17,10 and B keeps the three
    // earlier pixels the only ones.
    screen.drawString("NBD4");
    EXPECT_EQ(screen.pen(), (PixelPosition{17, 10}));
    EXPECT_EQ(drawnPixels(screen).size(), 3u);
}

TEST(GraphicsDrawString, SingleMovesDrawThePenPixel) {
    GraphicsScreen screen = screenWithPen({40, 40});
    screen.drawString("D0");
    EXPECT_EQ(drawnPixels(screen), (std::vector<PixelPosition>{{40, 40}}));
    screen.drawString("BM50,50U;");
    EXPECT_EQ(drawnPixels(screen), (std::vector<PixelPosition>{{40, 40}, {50, 50}}));
}

TEST(GraphicsDrawString, RowOfTheAxisIsClippedAtTheRightEdge) {
    GraphicsScreen screen;
    screen.drawString("BM0,190M320,190");
    // The pen ends at x 320, one past the last column, so only the line is clipped to 0 to 319 and
    // the pen is not.
    auto pixels = drawnPixels(screen);
    ASSERT_EQ(pixels.size(), 320u);
    EXPECT_EQ(pixels.front(), (PixelPosition{0, 190}));
    EXPECT_EQ(pixels.back(), (PixelPosition{319, 190}));
    EXPECT_EQ(screen.pen(), (PixelPosition{320, 190}));
}

TEST(GraphicsDrawString, MovesFarOffTheScreenDrawNothingThere) {
    GraphicsScreen screen = screenWithPen({10, 10});
    screen.drawString("BM-5000,-5000R3000D3000");
    EXPECT_EQ(screen.pen(), (PixelPosition{-1990, -1990}));  // the first move is relative
    EXPECT_TRUE(drawnPixels(screen).empty());
}

struct FaultCase {
    const char* commands;
    FaultKind kind;
};

TEST(GraphicsDrawString, FaultsOnEveryBadString) {
    // A fifth digit is accepted only at the very end of the string: "R12345" passes in the pen
    // table, but one more character, even a blank, makes it a fault. In the last case both ends
    // fit 16 bits, yet x runs from near -30000 to 9999, a distance above 32767.
    const FaultCase cases[] = {
        {"Q", FaultKind::illegalFunctionCall},
        {"R5,", FaultKind::illegalFunctionCall},   // "," is left and is no command
        {"R5 ;", FaultKind::illegalFunctionCall},  // ";" only directly after a number
        {"1", FaultKind::illegalFunctionCall},
        {"T90", FaultKind::illegalFunctionCall},
        {"T", FaultKind::illegalFunctionCall},
        {"M5", FaultKind::illegalFunctionCall},
        {"M", FaultKind::illegalFunctionCall},
        {"M5 6", FaultKind::illegalFunctionCall},
        {"M5,", FaultKind::illegalFunctionCall},
        {"M5, ", FaultKind::illegalFunctionCall},
        {"M 15.5,100", FaultKind::illegalFunctionCall},  // a point in a plotted coordinate
        {"R12345D1", FaultKind::illegalFunctionCall},
        {"R12345 ", FaultKind::illegalFunctionCall},
        {"R123456", FaultKind::illegalFunctionCall},
        {"TA400", FaultKind::illegalFunctionCall},
        {"TA361", FaultKind::illegalFunctionCall},
        {"TA-361", FaultKind::illegalFunctionCall},
        {"A1", FaultKind::illegalFunctionCall},
        {"C2", FaultKind::illegalFunctionCall},
        {"S4", FaultKind::illegalFunctionCall},
        {"P1,3", FaultKind::illegalFunctionCall},
        {"X", FaultKind::illegalFunctionCall},
        {"M0,99999", FaultKind::overflow},                              // the pen is 16-bit
        {"BM-9999,0BM-9999,0BM-9999,0M9999,100", FaultKind::overflow},  // clipped in 16 bits
    };
    for (const FaultCase& c : cases) {
        GraphicsScreen screen;
        EXPECT_EQ(faultOf(screen, c.commands), c.kind) << c.commands;
    }
}

TEST(GraphicsDrawString, AcceptsTheLimitsOfNumbersAndAngles) {
    const char* accepted[] = {"BR9999", "BR12345", "TA360",  "TA-360",
                              "ta-90",  "T A 90",  "BM+0,0", "TA"};
    for (const char* commands : accepted) {
        GraphicsScreen screen;
        EXPECT_EQ(faultOf(screen, commands), std::nullopt) << commands;
    }
}

TEST(GraphicsDrawString, FaultKeepsThePenOfTheLastCompletedMove) {
    GraphicsScreen screen = screenWithPen({100, 100});
    // R10 and D10 are finished before Q is met, and L30 is never reached.
    EXPECT_EQ(faultOf(screen, "R10D10Q5L30"), FaultKind::illegalFunctionCall);
    EXPECT_EQ(screen.pen(), (PixelPosition{110, 110}));
    EXPECT_EQ(screen.pixel({110, 105}), 3);  // lines before the fault stay
    EXPECT_EQ(screen.pixel({100, 110}), 0);  // nothing after it is drawn

    // An over-long number stops before its move.
    EXPECT_EQ(faultOf(screen, "U5L123456"), FaultKind::illegalFunctionCall);
    EXPECT_EQ(screen.pen(), (PixelPosition{110, 105}));

    // A pen that would leave 16 bits stays where it was.
    EXPECT_EQ(faultOf(screen, "BM9999,0R9999R9999R9999"), FaultKind::overflow);
    EXPECT_EQ(screen.pen(), (PixelPosition{29997, 0}));

    // The next string continues from the kept pen.
    screen.drawString("BM5,5");
    screen.drawString("R2");
    EXPECT_EQ(screen.pen(), (PixelPosition{7, 5}));
}

TEST(GraphicsDrawString, TurnedFractionsCarryAcrossStrings) {
    GraphicsScreen one = screenWithPen({100, 100});
    one.drawString("TA90R5R5R5R5");
    GraphicsScreen split = screenWithPen({100, 100});
    split.drawString("TA90R5");
    // The later strings hold no TA, so the turn has to carry over as well as the fraction.
    // Restarting the fraction would lose the row by which four moves exceed four times one.
    split.drawString("R5R5");
    split.drawString("R5");
    EXPECT_EQ(split.pen(), one.pen());

    // An absolute move recentres the accumulators; TA0 then gives exact moves.
    split.drawString("BM100,100TA0R5");
    EXPECT_EQ(split.pen(), (PixelPosition{105, 100}));
}

TEST(GraphicsDrawString, ClearResetsPenTurnAndPrefixes) {
    GraphicsScreen screen = screenWithPen({10, 10});
    // Leaves a turn and two unused prefixes behind for clear() to remove. Afterwards the final x
    // of 165 rules out the turn and N, and the set pixel at 162 rules out B.
    screen.drawString("TA90 B N");
    screen.clear();
    EXPECT_EQ(screen.pen(), (PixelPosition{160, 100}));
    screen.drawString("R5");
    EXPECT_EQ(screen.pen(), (PixelPosition{165, 100}));
    EXPECT_EQ(screen.pixel({162, 100}), 3);
}

}  // namespace
}  // namespace vk
