#pragma once
// The number model: number kinds, stores with range checks, the numeric functions and faults.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <variant>

#include "console/wide_real.hpp"

namespace vk {

enum class FaultKind {
    illegalFunctionCall,
    overflow,
    divisionByZero,
    typeMismatch,
    subscriptOutOfRange,
    outOfData,
    syntaxError,
};

// "Illegal function call", "Overflow", ...
std::string_view faultText(FaultKind kind);

// Raised by every operation that cannot complete; handled by the fault screen.
class Fault : public std::exception {
  public:
    explicit Fault(FaultKind kind) : kind_(kind) {}
    FaultKind kind() const { return kind_; }
    const char* what() const noexcept override;

  private:
    FaultKind kind_;
};

// Stores: round to nearest, halves to even, then check the range (fault Overflow).
float toSingle(Wide value);
double toDouble(Wide value);
std::int16_t toInt16(Wide value);
std::int32_t toInt32(Wide value);

// Wide arithmetic that can fault: x/0 is Division by zero, 0/0 is Overflow.
Wide divide(Wide dividend, Wide divisor);
Wide power(Wide x, Wide y);
Wide squareRoot(Wide x);  // power(x, 0.5)
// toSingle(power(x, 0.5)), bit for bit, but through the square root wherever the two cannot round
// to different 32-bit reals: the x87 library's x^0.5 is several times slower.
float singleRoot(Wide x);
Wide naturalLog(Wide x);
Wide exponential(Wide x);
Wide floorReal(Wide x);

// 16-bit integer arithmetic with its Overflow fault.
std::int16_t add16(std::int16_t a, std::int16_t b);
std::int16_t subtract16(std::int16_t a, std::int16_t b);
std::int16_t multiply16(std::int16_t a, std::int16_t b);

// Faults Subscript out of range unless 0 <= index <= last.
void checkSubscript(long index, long last);

// A number of one of the four stored kinds; the kind decides how it prints.
using Number = std::variant<std::int16_t, std::int32_t, float, double>;

// What a print operation takes: a text (8-bit codes) or a number.
using PrintItem = std::variant<std::string, Number>;

}  // namespace vk
