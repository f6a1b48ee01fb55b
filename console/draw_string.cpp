/*
 * Parses a drawing string in one left-to-right pass and carries out each command as soon as it is
 * read, so moves made before a fault stay done. Relative moves go through moveBy, which applies
 * the turn, and absolute ones through moveTo, which does not; both end in finishMove, which draws
 * the line and stores the pen. The pen, its 1/256-pixel accumulators, the turn and the B and N
 * prefixes live in the screen, not here, so they carry over from one string to the next.
 */
#include "console/draw_string.hpp"

#include <cstdint>

#include "console/characters.hpp"
#include "console/line_rule.hpp"
#include "console/number_model.hpp"

namespace vk {

namespace {

constexpr int maxDigits = 4;
constexpr long maxAngle = 360;
constexpr int subPixels = 256;
// Half of subPixels: an absolute move puts the pen in the middle of its pixel, so flooring the
// next turned step rounds to the nearest pixel.
constexpr int centredAccumulator = 128;
// The pixel aspect of the screen, 213/256, and the 32-bit real nearest pi/180.
constexpr double aspect = 213.0 / 256.0;
constexpr float degree = 0.0174532924f;

struct Direction {
    char letter;
    int x, y;
};

// The eight straight moves and their unit displacements.
constexpr Direction directions[] = {
    {'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0},
    {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1},
};

[[noreturn]] void illegal() {
    throw Fault(FaultKind::illegalFunctionCall);
}

// Rounds towards minus infinity for the split into pixel and accumulator.
long long floorDivide(long long value, long long divisor) {
    long long quotient = value / divisor;
    // Plain division truncates towards zero. Here -1 / 256 must give -1, so that the remainder
    // kept as the accumulator is 255 and stays within 0..255.
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

void DrawStringInterpreter::run(std::string_view commands) {
    text_ = commands;
    at_ = 0;
    for (;;) {
        skipBlanks();
        if (atEnd()) return;
        char command = upperCase(current());
        ++at_;
        bool moved = false;
        for (const Direction& d : directions) {
            if (d.letter == command) {
                long n = readArgument();
                moveBy(d.x * n, d.y * n);
                moved = true;
                break;
            }
        }
        if (moved) continue;
        switch (command) {
            case 'M':
                absoluteOrRelativeMove();
                break;
            case 'B':
                // The prefix waits for the next finishMove, even across a TA command or the end of
                // the string.
                screen_.blankPrefix_ = true;
                break;
            case 'N':
                screen_.returnPrefix_ = true;
                break;
            case 'T':
                turn();
                break;
            default:
                illegal();
        }
    }
}

void DrawStringInterpreter::skipBlanks() {
    while (!atEnd() && isBlank(current())) ++at_;
}

long DrawStringInterpreter::readArgument() {
    skipBlanks();
    // A missing count means 1, so "U" moves one pixel, while "U;" reaches readUnsigned and gives
    // 0.
    if (atEnd() || isLetter(current())) return 1;
    if (current() == '+' || current() == '-') {
        bool negative = current() == '-';
        ++at_;
        skipBlanks();
        long value = readUnsigned();
        return negative ? -value : value;
    }
    return readUnsigned();
}

long DrawStringInterpreter::readUnsigned() {
    if (atEnd()) return 0;
    if (current() == ';') {
        ++at_;
        return 0;
    }
    if (!isDigit(current())) return 0;  // "," and anything else are left for what follows
    long value = 0;
    for (int digits = 0; !atEnd() && isDigit(current()); ++digits) {
        // A fifth digit only as the very last character of the text.
        if (digits == maxDigits && at_ + 1 != text_.size()) illegal();
        if (digits > maxDigits) illegal();
        value = value * 10 + (current() - '0');
        ++at_;
    }
    if (!atEnd() && current() == ';') ++at_;
    return value;
}

void DrawStringInterpreter::absoluteOrRelativeMove() {
    skipBlanks();
    // The sign of x alone decides, and it has to be looked at before readArgument consumes it:
    // M+5,3 is relative, M5,-3 goes to y = -3.
    bool relative = !atEnd() && (current() == '+' || current() == '-');
    long x = readArgument();
    skipBlanks();
    if (atEnd() || current() != ',') illegal();
    ++at_;
    skipBlanks();
    // Without this check readArgument would take the missing y as 1.
    if (atEnd()) illegal();
    long y = readArgument();
    if (relative) {
        moveBy(x, y);
    } else {
        moveTo(x, y);
    }
}

void DrawStringInterpreter::turn() {
    skipBlanks();
    if (atEnd() || upperCase(current()) != 'A') illegal();
    ++at_;
    long angle = readArgument();
    if (angle < -maxAngle || angle > maxAngle) illegal();
    if (angle < 0) angle += maxAngle;
    Wide radians = static_cast<Wide>(angle) * static_cast<Wide>(degree);
    Wide sine = wide::sin(radians);
    screen_.turned_ = true;
    screen_.turnC_ = static_cast<float>(wide::cos(radians));
    // The sine terms carry the pixel aspect because they mix x and y distances. With y growing
    // downwards, the minus makes positive angles turn anticlockwise.
    screen_.turnP_ = static_cast<float>(-sine * aspect);
    screen_.turnQ_ = static_cast<float>(sine / aspect);
}

void DrawStringInterpreter::moveBy(long dx, long dy) {
    long long x = screen_.penX_;
    long long y = screen_.penY_;
    int accumulatorX = screen_.accumulatorX_;
    int accumulatorY = screen_.accumulatorY_;
    if (!screen_.turned_) {
        finishMove(x + dx, y + dy, accumulatorX, accumulatorY);
        return;
    }
    Wide c = screen_.turnC_;
    Wide p = screen_.turnP_;
    Wide q = screen_.turnQ_;
    Wide turnedX = static_cast<Wide>(dx) * c + static_cast<Wide>(dy) * q;
    Wide turnedY = static_cast<Wide>(dy) * c + static_cast<Wide>(dx) * p;
    // Whole 1/256 pixels, halves to even (the default rounding mode).
    long long stepX = wide::roundToInt64(turnedX * subPixels);
    long long stepY = wide::roundToInt64(turnedY * subPixels);
    long long exactX = x * subPixels + accumulatorX + stepX;
    // After TA90, R10 from y = 100 with accumulator 128 has stepY = -2130, so exactY = 25600 + 128
    // - 2130 = 23598: the pen goes to row 92 and keeps 46/256 for the next move. Dropping that
    // remainder would let rounding errors add up along a figure.
    long long exactY = y * subPixels + accumulatorY + stepY;
    long long newX = floorDivide(exactX, subPixels);
    long long newY = floorDivide(exactY, subPixels);
    finishMove(newX, newY, static_cast<int>(exactX - newX * subPixels),
               static_cast<int>(exactY - newY * subPixels));
}

void DrawStringInterpreter::moveTo(long x, long y) {
    finishMove(x, y, centredAccumulator, centredAccumulator);
}

void DrawStringInterpreter::finishMove(long long x, long long y, int accumulatorX,
                                       int accumulatorY) {
    // The pen is held in 16 bits.
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) {
        // Thrown before anything is drawn or stored, so pen, accumulators and prefixes stay as
        // they were.
        throw Fault(FaultKind::overflow);
    }
    if (!screen_.blankPrefix_) {
        drawLine({screen_.penX_, screen_.penY_}, {static_cast<int>(x), static_cast<int>(y)},
                 [this](PixelPosition at) { screen_.plot(at); });
    }
    // With N the pen and accumulators stay at the start of the line; with B and N together the
    // move only uses up the prefixes.
    if (!screen_.returnPrefix_) {
        screen_.penX_ = static_cast<std::int16_t>(x);
        screen_.penY_ = static_cast<std::int16_t>(y);
        screen_.accumulatorX_ = accumulatorX;
        screen_.accumulatorY_ = accumulatorY;
    }
    screen_.blankPrefix_ = false;
    screen_.returnPrefix_ = false;
}

}  // namespace vk
