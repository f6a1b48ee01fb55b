#pragma once
// The drawing-string interpreter: reads U D L R E F G H, M, B, N and TA commands and moves the
// graphics screen's pen, drawing lines as it goes.
#include <cstddef>
#include <string_view>

#include "console/graphics_screen.hpp"

namespace vk {

class DrawStringInterpreter {
  public:
    explicit DrawStringInterpreter(GraphicsScreen& screen) : screen_(screen) {}

    // Runs every command of the text; a fault stops it with the pen of the last completed move.
    void run(std::string_view commands);

  private:
    bool atEnd() const { return at_ >= text_.size(); }
    char current() const { return text_[at_]; }
    void skipBlanks();
    long readArgument();
    long readUnsigned();
    void absoluteOrRelativeMove();
    void turn();
    void moveBy(long dx, long dy);
    void moveTo(long x, long y);
    void finishMove(long long x, long long y, int accumulatorX, int accumulatorY);

    GraphicsScreen& screen_;
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace vk
